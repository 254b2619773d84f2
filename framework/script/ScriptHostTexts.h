// Lua texts built into the script host.
#pragma once

// Defines GetClosure(f, ...): a function that calls f with the first six extra arguments. The host
// uses it to hand a call to a suspended coroutine as one closure.
extern const char kGetClosureSource[];

// Defines DumpTable(t) and its helpers _Internal_DumpTable(t, indent) and
// _Internal_DumpEntry(key, value, indent), which describe a table as indented text; nesting stops
// with "..." past indent 10.
extern const char kDumpTableSource[];
extern const char kDumpTableChunkName[];
