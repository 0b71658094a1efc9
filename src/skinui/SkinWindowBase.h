#pragma once
// The skinned top-level window: it loads its skin when created, owns the paint
// manager of its controls, routes its messages (each to an On handler, then
// the window's own, then the manager, then the system) and its notifications
// (through the message maps), and draws no frame: the skin is the window.
#include <memory>
#include <string>

#include "skinui/NativeWindow.h"
#include "skinui/NotifyRouter.h"
#include "skinui/PaintManager.h"
#include "skinui/SkinBuilder.h"
#include "skinui/WindowSettings.h"

namespace SkinUI {

// Where a window's skin comes from.
enum class ResourceKind {
    File = 1,         // files under the resource path
    ZipFile = 2,      // an archive file under the resource path
    Resource = 3,     // a markup resource of type "xml" whose id is the skin file name
    ZipResource = 4,  // the "ZIPRES" archive resource of the program
};

class CSkinWindowBase : public CNativeWindow,
                        public CNotifyRouter,
                        public INotifyReceiver,
                        public IMessageFilter,
                        public ISkinBuilderCallback,
                        public IWindowHost {
public:
    // Opens the process's fonts as early as can be: they load while the
    // window is being made.
    CSkinWindowBase();
    ~CSkinWindowBase() override;

    CPaintManager& GetPaintManager() { return pm_; }

    // Every notification the window does not handle itself ends here.
    void Notify(TNotifyMsg& msg) override;
    // The pre-message filter: Return and Escape go to ResponseDefaultKeyEvent.
    intptr_t MessageHandler(uint32_t message, uintptr_t wParam, intptr_t lParam,
                            bool& handled) override;
    std::unique_ptr<CControlUI> CreateControl(const std::wstring& className) override;

protected:
    uint32_t GetClassStyle() const override;
    intptr_t HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void OnFinalMessage(platform::WindowHandle window) override;
    const TNotifyMap* GetNotifyMap() const override;

    // The skin is loaded and the root attached: find controls, set texts.
    virtual void InitWindow() {}
    // Reached for every "click": the system buttons of the caption.
    virtual void OnClick(TNotifyMsg& msg);
    virtual std::wstring GetSkinFolder() const = 0;
    virtual std::wstring GetSkinFile() const = 0;
    // Return and Escape; true consumes the key. Escape closes with 1.
    virtual bool ResponseDefaultKeyEvent(uintptr_t key);
    virtual ResourceKind GetResourceType() const { return ResourceKind::File; }
    virtual std::wstring GetZipFileName() const { return {}; }
    virtual unsigned GetResourceID() const { return 0; }

    // The message handlers; each clears handled to let processing go on.
    virtual intptr_t OnClose(uintptr_t wParam, intptr_t lParam, bool& handled);
    virtual intptr_t OnDestroy(uintptr_t wParam, intptr_t lParam, bool& handled);
    virtual intptr_t OnNcActivate(uintptr_t wParam, intptr_t lParam, bool& handled);
    virtual intptr_t OnNcCalcSize(uintptr_t wParam, intptr_t lParam, bool& handled);
    virtual intptr_t OnNcPaint(uintptr_t wParam, intptr_t lParam, bool& handled);
    virtual intptr_t OnNcHitTest(uintptr_t wParam, intptr_t lParam, bool& handled);
    virtual intptr_t OnGetMinMaxInfo(uintptr_t wParam, intptr_t lParam, bool& handled);
    virtual intptr_t OnMouseWheel(uintptr_t wParam, intptr_t lParam, bool& handled);
    virtual intptr_t OnMouseHover(uintptr_t wParam, intptr_t lParam, bool& handled);
    virtual intptr_t OnSize(uintptr_t wParam, intptr_t lParam, bool& handled);
    virtual intptr_t OnChar(uintptr_t wParam, intptr_t lParam, bool& handled);
    virtual intptr_t OnSysCommand(uintptr_t wParam, intptr_t lParam, bool& handled);
    virtual intptr_t OnCreate(uintptr_t wParam, intptr_t lParam, bool& handled);
    virtual intptr_t OnKeyDown(uintptr_t wParam, intptr_t lParam, bool& handled);
    virtual intptr_t OnKillFocus(uintptr_t wParam, intptr_t lParam, bool& handled);
    virtual intptr_t OnSetFocus(uintptr_t wParam, intptr_t lParam, bool& handled);
    virtual intptr_t OnLButtonDown(uintptr_t wParam, intptr_t lParam, bool& handled);
    virtual intptr_t OnLButtonUp(uintptr_t wParam, intptr_t lParam, bool& handled);
    virtual intptr_t OnMouseMove(uintptr_t wParam, intptr_t lParam, bool& handled);
    // The window's private messages; set handled to answer one.
    virtual intptr_t HandleCustomMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                         bool& handled);
    // The current style without the caption.
    virtual uint32_t GetStyle() const;

    // The skin's "size" and "opacity".
    void ApplyInitialSize(const CSize& size) override;
    void ApplyOpacity(int alpha) override;

    CPaintManager pm_;

private:
    // Builds the skin into the manager; false when it cannot be read.
    bool LoadSkin(CSkinBuilder& builder, std::unique_ptr<CControlUI>& root);
};

}  // namespace SkinUI
