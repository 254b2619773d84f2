// A seat with an analyzer where the user drops a waiting customer. Its pad shows a colour;
// customers of the pad's colour in a row build a chain that pays a colour bonus and gives a
// heart. While a customer sits the analyzer works; when the customer is gone the dock shows the
// multiplier the next match would earn.
#pragma once

#include <memory>

#include "engine/CObject.h"
#include "framework/core/TString.h"
#include "framework/core/TVec2.h"
#include "framework/graphics/TRect.h"

class CCustomer;
class TAnimatedSprite;
class TSprite;
class TTextGraphic;

class CClientDock : public Velox::CObject {
public:
    enum Color { kRed = 0, kBlue = 1, kGreen = 2, kNoColor = 3 };
    enum PadState { kPadIdle = 0, kPadOver = 1, kPadDown = 2 };
    // The message a leaving customer sends its dock.
    static constexpr int kCustomerGone = 402;
    // Endless days reload their docks with this definition once upgrades may have been bought.
    static constexpr int kEndlessDockId = 8401;
    static constexpr const char* kDefinitionFile = "data/docks.xml";

    CClientDock();
    ~CClientDock() override;

    // Placed at (x, y), free, with no colour yet; the level names and adds it.
    void Init(int id, float x, float y, int colorMatchMultiplier);
    // False when the file is missing or holds no such dock: the dock then has no art, no analyzer
    // and no hit area, and still seats customers. keepLook keeps the colour and pad state (an
    // endless day re-applies bought upgrades); otherwise the pad is fresh.
    bool LoadDefinition(int id, bool keepLook);
    void SetPad(int color, int padState);
    // The customer sits down: the chain grows or restarts, the pad takes the new colour.
    void PlaceCustomer(CCustomer* c);
    // The customer is gone: the pad goes idle and the counter shows the next chain step.
    void CustomerLeft();
    // Stops or restarts the analyzer while a customer sits.
    void SetPaused(bool paused);
    // Free, and the point is on the pad.
    bool AcceptsDrop(const TPoint& point);

    bool HitTest(const TPoint& point) override;
    void OnMouseEnter(const TPoint& point) override;
    void OnMouseLeave() override;
    void OnMessage(int id, Velox::CObject* sender, uint32_t param1, uint32_t param2, uint32_t param3) override;
    // The pad, overlay and analyzer, then the chain counter.
    void Draw() override;

    CCustomer* GetCustomer() const { return customer_; }
    int GetColor() const { return color_; }
    int GetPadState() const { return padState_; }
    int GetChain() const { return chain_; }
    TVec2 GetCustomerPoint() const { return customerPoint_; }
    TVec2 GetPlayerDockPoint() const { return playerDockPoint_; }
    TVec2 GetMultiItemTextPoint() const { return multiItemTextPoint_; }
    // Where a seated customer's wish is shown: a fixed point of the dock.
    TVec2 GetRequestPoint() const { return GetLocalPoint(43.0f, 65.0f); }
    // Browsing at this dock takes this share of a customer's browse time.
    float GetSpeedFactor() const { return speedFactor_; }
    // Null when there is none.
    const TTextGraphic* GetCounterText() const { return counterText_.get(); }
    const TRect& GetCounterBox() const { return counterBox_; }
    const std::shared_ptr<TSprite>& GetOverlay() const { return overlaySprite_; }
    const std::shared_ptr<TAnimatedSprite>& GetAnalyzer() const { return analyzer_; }

private:
    struct TextDeleter {
        void operator()(TTextGraphic* text) const;
    };

    void ParseDefinition(class TXmlNode& dock, bool keepLook);
    void PlayAnalyzer(const char* sequence);
    void ShowColorBonus();
    void PutSpriteAtPosition();

    CCustomer* customer_ = nullptr;
    int color_ = kNoColor;
    int padState_ = kPadIdle;
    int chain_ = 0;
    TVec2 customerPoint_;
    TVec2 playerDockPoint_;
    TVec2 colorMatchTextPoint_;
    TVec2 colorCounterTextPoint_;
    TVec2 multiItemTextPoint_;
    std::unique_ptr<TTextGraphic, TextDeleter> counterText_;
    TRect counterBox_{0, 0, 0, 0};
    TString asset_;
    int colorMatchMultiplier_ = 0;
    std::shared_ptr<TSprite> overlaySprite_;
    std::shared_ptr<TAnimatedSprite> analyzer_;
    float speedFactor_ = 1.0f;
    // Without art the pad has no picture to hit.
    bool hasDefinition_ = false;
};
