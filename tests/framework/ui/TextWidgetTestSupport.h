// The text widgets' fixture: the UI script over a monospaced test font (at size 25 every glyph
// advances 10 pixels after a one-pixel margin, and a line is 25 pixels high) that the default
// style gives every text window, and a string table with a few labels.
#pragma once

#include <string>

#include "framework/ui/TText.h"
#include "tests/framework/graphics/TextTestSupport.h"
#include "tests/framework/ui/WindowScriptTestSupport.h"

class TextWidgetTest : public ScriptedWindowTest {
protected:
    void SetUp() override {
        ScriptedWindowTest::SetUp();
        fonts.files["fonts/mono.mvec"] = MonospacedFontImage();
        const std::string rows = Row("greeting", "Hello") + Row("FLASH_title", "The Shop") + Row("farewell", "Bye");
        const std::string xml = "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>\n" + rows +
                                "</Table></Worksheet></Workbook>\n";
        strings.AddText(xml.data(), xml.size());
        Lua("gCurrentDefaultStyle = { font = { 'fonts/mono.mvec', 25, { 0, 0, 0, 1 } } }");
    }
    static std::string Row(const std::string& label, const std::string& text) {
        return "<Row><Cell><Data>" + label + "</Data></Cell><Cell><Data>" + text + "</Data></Cell></Row>\n";
    }
    // Makes the script's table under parent and gives back the text window of that name.
    TText* MakeText(TWindow* parent, const std::string& table, const char* name) {
        manager->DoLuaString(parent, ("MakeDialog{ " + table + " }").c_str());
        return TText::Cast(root->FindChild(name));
    }

    FontsInMemory fonts;
};
