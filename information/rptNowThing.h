#pragma once

#include "ReportLayout.h"

// The printed list of the goods owned, in order of entry.
ReportLayout rptNowThingLayout();
