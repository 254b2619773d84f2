// What every window reads from the script table it is made from.
#include "framework/ui/TWindow.h"
#include "framework/ui/TWindowStyle.h"

void TWindow::Init(TWindowStyle& style) {
    SetWindowName(style.GetString("name", ""));
    Layout(style);
}

void TWindow::PostCreate(TWindowStyle& style) {
    // Fitting comes before the layout pass. Layout keeps any nonzero position or size, so this
    // pass fills only what is still zero.
    if (style.GetBool("fit", false)) FitToChildren();
    Layout(style);
}

void TWindow::Layout(TWindowStyle& style) {
    TLayoutRequest request;
    request.x = style.GetInt("x", 0);
    request.y = style.GetInt("y", 0);
    request.w = style.GetInt("w", GetWidth());
    request.h = style.GetInt("h", GetHeight());
    // -1 means no alignment, so negative positions count back from the parent's far edge.
    request.align = style.GetInt("align", -1);
    Layout(request);
}
