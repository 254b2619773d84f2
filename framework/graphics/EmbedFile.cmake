# cmake -DINPUT=file -DOUTPUT=source.cpp -DSYMBOL=name -DHEADER=include -P EmbedFile.cmake
# Writes a C++ source that holds the file's bytes as `const uint8_t SYMBOL[]` and its size.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp
  "// Made by the build from ${INPUT}; do not edit.\n#include \"${HEADER}\"\n\n"
  "const uint8_t ${SYMBOL}[] = {\n${bytes}\n};\nconst size_t ${SYMBOL}Size = ${size};\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
