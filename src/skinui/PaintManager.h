#pragma once
// The per-window manager: fonts, images (window and shared caches), default
// attribute lists, window settings and custom attributes, the name map and
// option groups of the control tree; and, once bound to a native window, its
// painting, the routing of mouse and keyboard input to controls, focus,
// notifications (synchronous and queued), control timers and the filters that
// see the window's messages first. It lives on the thread of its window.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Accessibility.h"
#include "platform/Contrast.h"
#include "platform/Window.h"
#include "skinui/Canvas.h"
#include "skinui/Event.h"
#include "skinui/Fonts.h"
#include "skinui/Geometry.h"
#include "skinui/Image.h"
#include "skinui/Notify.h"
#include "skinui/WindowSettings.h"

namespace SkinUI {

class CControlUI;
class CAccessibleContent;

// Sees a window's messages before the window does. Setting handled consumes
// the message; the result is then what the window answers.
class IMessageFilter {
public:
    virtual ~IMessageFilter() = default;
    virtual intptr_t MessageHandler(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                    bool& handled) = 0;
};
class CTextRenderer;

class CPaintManager {
public:
    CPaintManager();
    ~CPaintManager();
    CPaintManager(const CPaintManager&) = delete;
    CPaintManager& operator=(const CPaintManager&) = delete;

    // The native window; null for a headless manager.
    void SetWindowHost(IWindowHost* host) { host_ = host; }
    IWindowHost* GetWindowHost() const { return host_; }

    // Binds the manager to its window: empties the name map and every font,
    // image and attribute table, and joins the process-wide list that
    // TranslateMessage searches.
    void Init(platform::WindowHandle window, const std::wstring& name);
    platform::WindowHandle GetPaintWindow() const { return window_; }
    const std::wstring& GetName() const { return name_; }

    // Makes root the window's tree, owned by the manager: the focus goes
    // with a "killfocus", input state is reset, and an older root, its
    // queued notifications and names are dropped (the root itself is
    // destroyed the next time the queue runs, as it may be on the stack).
    void AttachDialog(std::unique_ptr<CControlUI> root);

    // Fonts. A font under an id that exists replaces it.
    void AddFont(int id, const TFontInfo& font, bool isDefault, bool shared);
    // The font under the id; the default font for -1 or an unknown id.
    const TFontInfo& GetFont(int id) const;
    const TFontInfo& GetDefaultFont() const;
    bool HasFont(int id) const;

    void SetTextMeasurer(ITextMeasurer* measurer) { measurer_ = measurer; }
    ITextMeasurer& GetTextMeasurer() const;
    // What labels draw their text with, and measure it with when set; null
    // (headless) draws no text.
    void SetTextRenderer(CTextRenderer* renderer) { textRenderer_ = renderer; }
    CTextRenderer* GetTextRenderer() const { return textRenderer_; }

    // Images, loaded on first use and kept by name; shared ones for the whole
    // process. An image that fails to load is not cached.
    void AddImage(const std::wstring& name, const std::wstring& type, uint32_t mask, bool shared);
    ImagePtr GetImage(const std::wstring& name, const std::wstring& type = {}, uint32_t mask = 0);

    void AddDefaultAttributeList(const std::wstring& className, const std::wstring& list,
                                 bool shared);
    // Null when the class has none.
    const std::wstring* GetDefaultAttributeList(const std::wstring& className) const;

    void AddMultiLanguageString(int id, const std::wstring& text);
    const std::wstring* GetMultiLanguageString(int id) const;

    // A root-element attribute of a window.
    void SetWindowAttribute(const std::wstring& name, const std::wstring& value);
    TWindowSettings& GetWindowSettings() { return settings_; }
    const TWindowSettings& GetWindowSettings() const { return settings_; }
    void AddWindowCustomAttribute(const std::wstring& name, const std::wstring& value);
    // Null when the window has no such attribute.
    const std::wstring* GetWindowCustomAttribute(const std::wstring& name) const;

    // Makes root the tree of this window without owning it (headless use):
    // every control learns the manager and its parent and is entered in the
    // name map.
    void AttachControlTree(CControlUI* root);
    CControlUI* GetRoot() const { return root_; }
    // Attaches a control added to a tree of this window, with its subtree.
    void InitControls(CControlUI* control, CControlUI* parent);
    // The first control registered under a name keeps it.
    bool RegisterName(CControlUI* control);
    CControlUI* FindControl(const std::wstring& name) const;
    // The topmost visible, enabled control under the client point, or null.
    CControlUI* FindControl(int x, int y) const;
    // Drops every reference to a control that is going away.
    void ForgetControl(CControlUI* control);

    void AddOptionGroup(const std::wstring& group, CControlUI* option);
    const std::vector<CControlUI*>* GetOptionGroup(const std::wstring& group) const;

    // The old focus gets a KillFocus event and sends "killfocus", the new
    // one a SetFocus event and "setfocus".
    void SetFocus(CControlUI* control);
    CControlUI* GetFocus() const { return focus_; }
    // The control that took the pointer's press, until its release.
    CControlUI* GetCapture() const { return click_; }

    // The keyboard: Tab and Shift+Tab move the focus among the tab stops in
    // markup order, wrapping around. While no tab stop has the focus, a key
    // press only gives it to the keyboard start (the window's main button);
    // without a keyboard start only Tab brings it, to the first tab stop.
    // The focus mark shows from the first key press on, as the system's own
    // dialogs do.
    bool FocusMarkShown() const { return focusMarkShown_; }
    void SetKeyboardStart(CControlUI* control) { keyboardStart_ = control; }
    // The controls that can take the focus now, in markup order: visible
    // with every ancestor, enabled, keyboard-enabled tab stops.
    std::vector<CControlUI*> TabStops() const;
    void MoveFocus(bool forward);

    // Tells screen readers of a change to a control that is announced (none:
    // to the window itself); nothing before the window is bound.
    void NotifyAccessible(platform::AccessibleEvent event, const CControlUI* control);
    // The same for the control and every announced control inside it.
    void NotifyAccessibleTree(platform::AccessibleEvent event, const CControlUI& control);

    void AddNotifier(INotifyReceiver* receiver);
    void RemoveNotifier(INotifyReceiver* receiver);
    void AddPreMessageFilter(IMessageFilter* filter);
    void RemovePreMessageFilter(IMessageFilter* filter);

    // Synchronous: the sender's own handlers, then the receivers in
    // registration order, before this returns. Asynchronous: queued and
    // delivered the same way once the window takes its queue message; when
    // repeats are not allowed, a queued notification of the same sender and
    // type takes the new parameters instead.
    void SendNotify(TNotifyMsg& msg, bool async = false, bool allowRepeat = true);
    void SendNotify(CControlUI* sender, const std::wstring& type, uint32_t wParam = 0,
                    int32_t lParam = 0, bool async = false);
    // Destroyed after the queued notifications have run.
    void AddDelayedCleanup(std::unique_ptr<CControlUI> control);

    // Control timers: a running (control, id) keeps its period and gives
    // false; a killed one restarts under its old native id.
    bool SetTimer(CControlUI* control, uint32_t id, uint32_t periodMs);
    bool KillTimer(CControlUI* control, uint32_t id);
    void KillTimer(CControlUI* control);

    // The manager's own processing of a window message; true when it
    // consumed it, with the window's answer in result.
    bool MessageHandler(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result);
    // Gives the pre-message filters of the message's window a chance to
    // consume a queued message before it is dispatched.
    static bool TranslateMessage(const platform::QueuedMessage& message);

    // Asks for a repaint of the area: the window's, or (headless) collected
    // here for the caller to paint and clear.
    void Invalidate(const CRect& rect);
    const CRect& GetInvalidArea() const { return invalid_; }
    void ClearInvalidArea() { invalid_ = {}; }

    // The colours of the high-contrast theme the window draws with, null
    // while none is on. Read when the window is bound and again whenever the
    // system's settings change.
    const platform::ContrastColors* GetContrast() const {
        return contrast_ ? &*contrast_ : nullptr;
    }

    // Layout must run again before the next paint.
    void NeedUpdate() { updateNeeded_ = true; }
    bool IsUpdateNeeded() const { return updateNeeded_; }
    void ClearUpdateNeeded() { updateNeeded_ = false; }

    // The queue message that delivers asynchronous notifications.
    static constexpr uint32_t kNotifyQueueMessage = platform::wm::kApp + 1;
    // A screen reader's default action on a part (wParam: the part), done
    // once the reader's call has returned: a click may open a modal box, and
    // the reader must not wait for the person to close it.
    static constexpr uint32_t kAccessibleActionMessage = platform::wm::kApp + 2;

private:
    struct FontEntry {
        TFontInfo font;
    };
    struct TimerRecord {
        CControlUI* control;
        uint32_t id;
        uintptr_t nativeId;
        bool killed;
    };

    // Every manager bound to a window, for TranslateMessage.
    static std::vector<CPaintManager*>& Managers();
    void Deliver(TNotifyMsg& msg);
    void ProcessNotifyQueue();
    void Paint();
    void ReleaseInput();
    bool HandleMouse(uint32_t message, uintptr_t wParam, intptr_t lParam);
    bool HandleKeys(uint32_t message, uintptr_t wParam);
    // Every key press: the mark appears, and the focus comes to the keyboard
    // start when nothing has it; true when the key was spent on that.
    bool StartKeyboard(uintptr_t key);
    void InvalidateFocusMark();
    void PaintFocusMark(Canvas& canvas, const CRect& area);
    void PaintContrastFocusMark(Canvas& canvas, const CRect& area);
    bool HandleTimer(uintptr_t nativeId);
    void SendEvent(CControlUI* control, EventType type, uintptr_t wParam = 0);
    std::optional<uintptr_t> NextNativeTimerId();
    struct ImageEntry {
        std::wstring type;
        uint32_t mask = 0;
        ImagePtr image;
    };

    platform::WindowHandle window_ = 0;
    std::wstring name_;
    IWindowHost* host_ = nullptr;
    ITextMeasurer* measurer_ = nullptr;
    CTextRenderer* textRenderer_ = nullptr;
    std::map<int, TFontInfo> fonts_;
    TFontInfo defaultFont_;
    std::unordered_map<std::wstring, ImageEntry> images_;
    std::unordered_map<std::wstring, std::wstring> defaultAttributes_;
    std::map<int, std::wstring> multiLanguage_;
    std::unordered_map<std::wstring, std::wstring> customAttributes_;
    TWindowSettings settings_;
    CControlUI* root_ = nullptr;
    std::unordered_map<std::wstring, CControlUI*> names_;
    std::unordered_map<std::wstring, std::vector<CControlUI*>> optionGroups_;
    std::unique_ptr<CControlUI> ownedRoot_;
    CControlUI* focus_ = nullptr;
    CControlUI* keyboardStart_ = nullptr;
    bool focusMarkShown_ = false;
    CControlUI* hover_ = nullptr;
    CControlUI* click_ = nullptr;
    int mouseX_ = 0;
    int mouseY_ = 0;
    std::vector<INotifyReceiver*> notifiers_;
    std::vector<IMessageFilter*> preMessageFilters_;
    std::deque<TNotifyMsg> asyncQueue_;
    bool queueMessagePosted_ = false;
    std::vector<std::unique_ptr<CControlUI>> delayedCleanup_;
    std::vector<TimerRecord> timers_;
    uintptr_t lastNativeTimerId_ = 0;
    bool updateNeeded_ = false;
    bool firstLayout_ = false;
    CRect invalid_;
    std::optional<Canvas> canvas_;
    std::unique_ptr<CAccessibleContent> accessible_;
    std::optional<platform::ContrastColors> contrast_;
};

}  // namespace SkinUI
