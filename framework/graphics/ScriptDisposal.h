// Safe deletion of scripts that were on the platform's task list. A script may not be deleted
// while it runs (a sprite's sequence can destroy the sprite that owns it), nor while a task pass
// still holds its removal from the list (a new task at the same address would be unlinked in its
// place). Scripts handed over here are deleted at once when neither holds, otherwise by a task on
// the platform's list once both have passed.
#pragma once

class TScript;

// Takes ownership; the script must already be off every task list or waiting to be taken off.
void DisposeScript(TScript* script);
