/*
 * Lua source texts for the host to load: a GetClosure helper and a table dumper with its chunk
 * name.
 */
#include "framework/script/ScriptHostTexts.h"

// Only the first six extra arguments are kept, through the vararg table arg.
const char kGetClosureSource[] =
    "function GetClosure( f, ... ) return function() f( arg[1], arg[2], arg[3], arg[4], arg[5], arg[6] ); end; end";

const char kDumpTableChunkName[] = "DumpTable";

// Nesting past indent 10 prints "...", so a table that contains itself still ends.
const char kDumpTableSource[] = R"(
function _Internal_DumpEntry(key, value, indent)
  local pad = string.rep(" ", indent)
  if type(value) == "table" then
    return pad .. tostring(key) .. " -> {\n" .. _Internal_DumpTable(value, indent + 2) .. pad .. "}\n"
  end
  return pad .. tostring(key) .. " -> " .. tostring(value) .. "\n\n"
end

function _Internal_DumpTable(t, indent)
  indent = indent or 0
  if indent > 10 then
    return string.rep(" ", indent) .. "...\n"
  end
  local pieces = {}
  table.foreach(t, function(key, value)
    table.insert(pieces, _Internal_DumpEntry(key, value, indent))
  end)
  return table.concat(pieces)
end

function DumpTable(t)
  DebugOut("Dump Table: \n" .. _Internal_DumpTable(t, 2))
  _accumulated_table_data = ""
end
)";
