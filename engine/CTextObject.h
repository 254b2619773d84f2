// A line of laid-out text among the floor objects: it sorts and draws with them. The text lives
// in a text window, which may also be hung in a window of the screen; the window tree then draws
// it, and the object does not draw it a second time.
#pragma once

#include <cstdint>

#include "engine/CObject.h"
#include "framework/core/TColor.h"
#include "framework/core/TString.h"

class TText;
class TWindow;

namespace Velox {

class CTextObject : public CObject {
public:
    CTextObject();
    // Takes the text window out of its parent window and deletes it.
    ~CTextObject() override;

    // Places the object and its window at (x, y) and lays the text out in a box of width x height.
    // With a parent the text window becomes its child.
    void Init(int x, int y, int width, int height, const TString& text, const TString& font, int size,
              const TColor& colour, uint32_t flags, TWindow* parent);
    void SetText(const TString& text);
    // Moves the object and its text; writing `position` alone does not move the text.
    void SetPosition(float x, float y);
    void SetColor(const TColor& colour);
    // The text window at its own place on the screen, unless a parent window draws it.
    void Draw() override;

    TText* GetTextWindow() const { return text_; }
    TWindow* GetParentWindow() const { return parent_; }

private:
    // Owned. The screen deletes its objects before its windows, so a parent window never outlives
    // the text object that hung this window in it.
    TText* text_;
    TWindow* parent_ = nullptr;
};

}  // namespace Velox
