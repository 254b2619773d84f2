#pragma once

#include <string>

// Appends a form value in URL-encoded form: the characters that have a meaning in a URL or a form
// (blank " # $ % & + , / : ; < = > ? @ [ \ ] ^ ` { | }), control bytes and bytes above 127 become
// "%" and two upper-case hex digits; everything else, the tilde included, is copied as it is.
void AppendUrlEncoded(std::string& out, const char* value);
