#pragma once

class Dataset;
class QKeyEvent;

// The keys of a search edit that move the list below it: Up and Down one row, PgUp and
// PgDn a page (seven rows unless told), Ctrl+Home and Ctrl+End to the first and last row.
// True when the key moved the list (the caller then drops it); any other key is left to
// the caller.
bool MoveListByKey(Dataset &list, const QKeyEvent &key, int page = 7);
