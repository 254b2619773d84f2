// The script functions for messages that the UI script's state holds:
//   "CreateNamedMessage"(type, name) -> a new message (type truncated to an integer), no target;
//   "HandleGetMessage"([delay]) -> waits in the script's coroutine (bound to the script): with a
//       delay the script's task falls due after that many milliseconds and the coroutine gets no
//       values; without one only a delivered message or command resumes it. The wait state is
//       TScript::kWaitingForMessage meanwhile (the deliverer reads and clears it). It yields the
//       global "gYieldResult", which a Lua resumer receives;
//   "_GetString"(label, p1 .. p5) -> the string table's text for the label;
// and the message metatable. The bindings belong to the script's binding set.
#pragma once

class TScript;
class TStringTable;

void RegisterMessageFunctions(TScript& script, TStringTable& strings);
