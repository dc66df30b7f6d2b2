#pragma once

#include "ReportLayout.h"

// The printed list of useful telephone numbers, in order of entry.
ReportLayout rptUseTeleLayout();
