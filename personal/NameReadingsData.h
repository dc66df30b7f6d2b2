#pragma once

// The text of data/NameReadings.txt, built into the program.
const char* nameReadingsText();
