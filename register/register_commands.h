// What the register commands do to the register: Toggle Cleared (56), Delete
// Record (204) and Reconcile (303). The main window's command handler calls them.
#pragma once

// The selected entry's cleared state flips and the document is marked changed;
// with nothing selected nothing happens.
void ToggleCleared();

// The selected entry leaves the register: the balances after it are re-run
// without it, its texts are released and its record freed. With nothing selected
// nothing happens.
void DeleteRecord();

// Says which mode comes next in an "Attention:" box and switches the mode.
void Reconcile();

// Releases every entry's texts and removes and frees all entries (New, Open,
// closing the main window).
void RemoveAllEntries();
