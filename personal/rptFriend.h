#pragma once

#include "ReportLayout.h"

// The printed address book: every friend in order of entry, one line each.
ReportLayout rptFriendLayout();
