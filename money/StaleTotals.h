#pragma once

class Database;

// Recomputes, day, month and year in turn, the totals tables a migration left marked as out of
// date, before anything shows them. True when none is left marked; false when the file refused.
bool recomputeStaleTotals(Database& db);
