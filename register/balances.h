// Running balances: the full recompute by mode, the refresh, and applying an
// edit to one entry.
#pragma once

// Full recompute from the first entry on, counting only cleared entries
// (reconcile) or every entry (unreconcile). Leaves the balance after the last
// entry in the accumulator and no entry current; an empty register changes
// nothing.
void reconcile();
void unreconcile();

// Date order, the recompute of the current mode, a redraw of every entry, and the
// selected entry scrolled to the middle of the view.
void RefreshContainer();

// Applies the entry edit buffer to the current entry (tempcnri), whose stored
// balance the caller has just loaded into the accumulator, and re-runs the
// balances of every entry after it. Takes over szDescription, and szCheckNum
// when the entry becomes a payment; a global whose text was taken is set to null,
// so the caller can release what is left. No entry is current afterwards.
void update();
