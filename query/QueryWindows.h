#pragma once

// Registers this folder's windows with the window host, by kind ("frmQuery").
void registerQueryWindows();
