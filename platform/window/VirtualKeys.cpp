/*
 * Maps an SDL key to a Windows virtual-key code in three stages: ranges worked out by arithmetic
 * for letters, digits, function and keypad keys; a fixed table of named keys by keycode; and,
 * failing both, the key's physical position by scancode. Each table is built once, on first use,
 * as a function-local static and then shared.
 */
#include "platform/window/VirtualKeys.h"

#include <unordered_map>

namespace platform {
namespace {

// Left and right modifiers share one code; the right-hand ones, and the navigation cluster, carry
// the extended flag.
const std::unordered_map<SDL_Keycode, VirtualKey>& KeyTable() {
    static const std::unordered_map<SDL_Keycode, VirtualKey> table = {
        {SDLK_BACKSPACE, {0x08}},  {SDLK_TAB, {0x09}},          {SDLK_RETURN, {0x0D}},
        {SDLK_KP_ENTER, {0x0D, true}}, {SDLK_LSHIFT, {0x10}},   {SDLK_RSHIFT, {0x10}},
        {SDLK_LCTRL, {0x11}},      {SDLK_RCTRL, {0x11, true}},  {SDLK_LALT, {0x12}},
        {SDLK_RALT, {0x12, true}}, {SDLK_PAUSE, {0x13}},        {SDLK_CAPSLOCK, {0x14}},
        {SDLK_ESCAPE, {0x1B}},     {SDLK_SPACE, {0x20}},        {SDLK_PAGEUP, {0x21, true}},
        {SDLK_PAGEDOWN, {0x22, true}}, {SDLK_END, {0x23, true}}, {SDLK_HOME, {0x24, true}},
        {SDLK_LEFT, {0x25, true}}, {SDLK_UP, {0x26, true}},     {SDLK_RIGHT, {0x27, true}},
        {SDLK_DOWN, {0x28, true}}, {SDLK_PRINTSCREEN, {0x2C, true}}, {SDLK_INSERT, {0x2D, true}},
        {SDLK_DELETE, {0x2E, true}}, {SDLK_LGUI, {0x5B, true}}, {SDLK_RGUI, {0x5C, true}},
        {SDLK_APPLICATION, {0x5D, true}}, {SDLK_KP_MULTIPLY, {0x6A}}, {SDLK_KP_PLUS, {0x6B}},
        {SDLK_KP_MINUS, {0x6D}},   {SDLK_KP_PERIOD, {0x6E}},    {SDLK_KP_DIVIDE, {0x6F, true}},
        {SDLK_NUMLOCKCLEAR, {0x90, true}}, {SDLK_SCROLLLOCK, {0x91}},
        {SDLK_SEMICOLON, {0xBA}},  {SDLK_EQUALS, {0xBB}},       {SDLK_COMMA, {0xBC}},
        {SDLK_MINUS, {0xBD}},      {SDLK_PERIOD, {0xBE}},       {SDLK_SLASH, {0xBF}},
        {SDLK_BACKQUOTE, {0xC0}},  {SDLK_LEFTBRACKET, {0xDB}},  {SDLK_BACKSLASH, {0xDC}},
        {SDLK_RIGHTBRACKET, {0xDD}}, {SDLK_QUOTE, {0xDE}},
    };
    return table;
}

// Keys whose symbol the keyboard layout changes (letters with accents, punctuation) are named by
// their position on a US keyboard, as Windows does for keys it has no better code for.
const std::unordered_map<SDL_Scancode, VirtualKey>& PositionTable() {
    static const std::unordered_map<SDL_Scancode, VirtualKey> table = {
        {SDL_SCANCODE_SEMICOLON, {0xBA}}, {SDL_SCANCODE_EQUALS, {0xBB}},
        {SDL_SCANCODE_COMMA, {0xBC}},     {SDL_SCANCODE_MINUS, {0xBD}},
        {SDL_SCANCODE_PERIOD, {0xBE}},    {SDL_SCANCODE_SLASH, {0xBF}},
        {SDL_SCANCODE_GRAVE, {0xC0}},     {SDL_SCANCODE_LEFTBRACKET, {0xDB}},
        {SDL_SCANCODE_BACKSLASH, {0xDC}}, {SDL_SCANCODE_RIGHTBRACKET, {0xDD}},
        {SDL_SCANCODE_APOSTROPHE, {0xDE}}, {SDL_SCANCODE_NONUSBACKSLASH, {0xE2}},
    };
    return table;
}

VirtualKey FromScancode(SDL_Scancode scancode) {
    // Letters and digits by position: a key whose layout symbol matches nothing still gets the
    // code of the US key in that spot, so SDL_SCANCODE_A + 2 gives 'C'.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return {uint32_t('A' + (scancode - SDL_SCANCODE_A))};
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return {uint32_t('1' + (scancode - SDL_SCANCODE_1))};
    // SDL places scancode 0 after 9, so it is not inside the 1-9 range.
    if (scancode == SDL_SCANCODE_0) return {'0'};
    auto found = PositionTable().find(scancode);
    // An empty VirtualKey, code 0, tells the caller the key has no code.
    return found == PositionTable().end() ? VirtualKey{} : found->second;
}

}  // namespace

VirtualKey ToVirtualKey(SDL_Keycode key, SDL_Scancode scancode) {
    // SDL keycodes for letters are the lower-case characters, so 'c' - 'a' = 2 gives 'C'; the
    // codes for letters and digits are their upper-case ASCII values.
    if (key >= SDLK_a && key <= SDLK_z) return {uint32_t('A' + (key - SDLK_a))};
    if (key >= SDLK_0 && key <= SDLK_9) return {uint32_t('0' + (key - SDLK_0))};
    // F1 to F12 run upward from 0x70 and F13 to F24 continue from 0x7C, right after F12 at 0x70 +
    // 11 = 0x7B.
    if (key >= SDLK_F1 && key <= SDLK_F12) return {uint32_t(0x70 + (key - SDLK_F1))};
    if (key >= SDLK_F13 && key <= SDLK_F24) return {uint32_t(0x7C + (key - SDLK_F13))};
    // Keypad 1 gives 0x61 and keypad 9 gives 0x69; keypad 0 is handled apart because SDL's
    // keycodes put it after keypad 9.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return {uint32_t(0x61 + (key - SDLK_KP_1))};
    if (key == SDLK_KP_0) return {0x60};
    auto found = KeyTable().find(key);
    if (found != KeyTable().end()) return found->second;
    // The scancode decides only when the keycode is known to neither the ranges nor the table.
    return FromScancode(scancode);
}

}  // namespace platform
