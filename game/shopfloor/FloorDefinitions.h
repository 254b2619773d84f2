// The definition files of the floor's furniture ("data/clocks.xml", "data/scoreboard.xml", ...):
// one root element holding definitions told apart by their "id".
#pragma once

class TXmlNode;

// Loads the file into document and returns its first `element` under `root` whose "id" is id;
// null (logged) when the file, the root or such a definition is missing. The node lives as long
// as document.
TXmlNode* FindDefinition(TXmlNode& document, const char* file, const char* root, const char* element, int id);
