#pragma once

// Registers this folder's windows with the window host, by kind ("frmNowThing").
void registerInformationWindows();
