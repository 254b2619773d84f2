/*
 * Runs each fixture test with a VideoSession open. A window is created with a title and client
 * size and then retitled, the clipboard takes and gives back Windows-1252 text unchanged, and a
 * cursor is refused when its pixels are too few or its size is zero. A message box hook takes what
 * would be shown and is then put back.
 */
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include "platform/window/Clipboard.h"
#include "platform/window/HardwareCursor.h"
#include "platform/window/MessageBox.h"
#include "platform/window/VideoSession.h"

namespace platform {
namespace {

class WindowTest : public ::testing::Test {
protected:
    // An ASSERT in SetUp stops the test before its body when no video session could open.
    void SetUp() override { ASSERT_TRUE(video.IsOpen()) << video.Error(); }
    VideoSession video;
};

TEST_F(WindowTest, OpensWithTitleAndSize) {
    std::string error;
    auto window = Window::Create("Northgale", 480, 360, error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_EQ(window->Title(), "Northgale");
    int width = 0, height = 0;
    window->GetClientSize(width, height);
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 360);
    window->SetTitle("Boutique");
    EXPECT_EQ(window->Title(), "Boutique");
}

TEST_F(WindowTest, ClipboardKeepsWindows1252Text) {
    // The text is Windows-1252 bytes, so the clipboard round trip must convert both ways without
    // loss.
    ASSERT_TRUE(SetClipboardText("caf\xE9 \x80"));
    EXPECT_EQ(GetClipboardText().value_or("<none>"), "caf\xE9 \x80");
}

TEST_F(WindowTest, CursorFromPixelsRejectsShortImages) {
    std::vector<uint32_t> pixels(32 * 32, 0xFFFFFFFFu);
    // 32 by 32 pixels cannot fill a 64 by 64 cursor, so null comes back; a zero width is refused
    // the same way.
    EXPECT_EQ(HardwareCursor::FromPixels(pixels, 64, 64, 0, 0), nullptr);
    EXPECT_EQ(HardwareCursor::FromPixels(pixels, 0, 32, 0, 0), nullptr);
}

TEST(MessageBoxHook, ReplacesTheBoxAndCanBeRemoved) {
    std::vector<std::string> shown;
    auto previous = SetMessageBoxHook([&](const std::string& title, const std::string& text) {
        shown.push_back(title + "|" + text);
    });
    ShowMessageBox("Error", "Failed to initialize window");
    // SetMessageBoxHook returns the hook it replaced, so setting that one again undoes the test's
    // hook.
    SetMessageBoxHook(previous);
    EXPECT_EQ(shown, std::vector<std::string>{"Error|Failed to initialize window"});
}

}  // namespace
}  // namespace platform
