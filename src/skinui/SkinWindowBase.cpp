/*
 * Implements the skinned window base. On create it initialises the paint manager, loads the skin
 * through LoadSkin and a CSkinBuilder, attaches the root control and registers as notifier, and
 * only then calls InitWindow. HandleMessage tries a fixed table of On handlers, then
 * HandleCustomMessage, then the paint manager, then the native default. Notifications go through
 * Notify to NotifyPump, with "click" mapped to OnClick, which turns the caption buttons into Close
 * or system commands.
 */
#include "skinui/SkinWindowBase.h"

#include <cstdlib>
#include <vector>

#include "platform/ErrorBox.h"
#include "platform/ModuleResource.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "skinui/Control.h"
#include "skinui/Resources.h"
#include "skinui/TextRenderer.h"

namespace SkinUI {

namespace wm = platform::wm;

CSkinWindowBase::CSkinWindowBase() {
    ProcessTextRenderer();
}

CSkinWindowBase::~CSkinWindowBase() {
    // A window still open when its object goes must not call back into it.
    if (platform::IsWindowAlive(hwnd_)) platform::DestroyNativeWindow(hwnd_);
}

uint32_t CSkinWindowBase::GetClassStyle() const {
    return platform::cs::kDblClks;
}

const TNotifyMap* CSkinWindowBase::GetNotifyMap() const {
    static const TNotifyMap map{nullptr, {OnNotify(L"click", L"", &CSkinWindowBase::OnClick)}};
    return &map;
}

void CSkinWindowBase::Notify(TNotifyMsg& msg) {
    NotifyPump(msg);
}

std::unique_ptr<CControlUI> CSkinWindowBase::CreateControl(const std::wstring&) {
    return nullptr;
}

intptr_t CSkinWindowBase::MessageHandler(uint32_t message, uintptr_t wParam, intptr_t,
                                         bool& handled) {
    // Only key-down of Return or Escape is examined. Every other message leaves handled as the
    // caller set it and gets 0.
    if (message == wm::kKeyDown &&
        (wParam == platform::vk::kReturn || wParam == platform::vk::kEscape)) {
        handled = ResponseDefaultKeyEvent(wParam);
    }
    return 0;
}

bool CSkinWindowBase::ResponseDefaultKeyEvent(uintptr_t key) {
    // Return gives false, so the filter leaves it for later processing.
    if (key != platform::vk::kEscape) return false;
    Close(1);
    return true;
}

void CSkinWindowBase::OnClick(TNotifyMsg& msg) {
    if (!msg.sender) return;
    const std::wstring& name = msg.sender->GetName();
    if (name == L"closebtn") {
        Close(1);
    } else if (name == L"minbtn") {
        // The size buttons send WM_SYSCOMMAND rather than acting directly, so OnSysCommand can
        // swap the visibility of maxbtn and restorebtn.
        SendMessage(wm::kSysCommand, platform::sc::kMinimize);
    } else if (name == L"maxbtn") {
        SendMessage(wm::kSysCommand, platform::sc::kMaximize);
    } else if (name == L"restorebtn") {
        SendMessage(wm::kSysCommand, platform::sc::kRestore);
    }
}

intptr_t CSkinWindowBase::HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    using Handler = intptr_t (CSkinWindowBase::*)(uintptr_t, intptr_t, bool&);
    struct Route {
        uint32_t message;
        Handler handler;
    };
    static const Route kRoutes[] = {
        {wm::kCreate, &CSkinWindowBase::OnCreate},
        {wm::kClose, &CSkinWindowBase::OnClose},
        {wm::kDestroy, &CSkinWindowBase::OnDestroy},
        {wm::kNcActivate, &CSkinWindowBase::OnNcActivate},
        {wm::kNcCalcSize, &CSkinWindowBase::OnNcCalcSize},
        {wm::kNcPaint, &CSkinWindowBase::OnNcPaint},
        {wm::kNcHitTest, &CSkinWindowBase::OnNcHitTest},
        {wm::kGetMinMaxInfo, &CSkinWindowBase::OnGetMinMaxInfo},
        {wm::kMouseWheel, &CSkinWindowBase::OnMouseWheel},
        {wm::kMouseHover, &CSkinWindowBase::OnMouseHover},
        {wm::kSize, &CSkinWindowBase::OnSize},
        {wm::kChar, &CSkinWindowBase::OnChar},
        {wm::kSysCommand, &CSkinWindowBase::OnSysCommand},
        {wm::kKeyDown, &CSkinWindowBase::OnKeyDown},
        {wm::kKillFocus, &CSkinWindowBase::OnKillFocus},
        {wm::kSetFocus, &CSkinWindowBase::OnSetFocus},
        {wm::kLButtonUp, &CSkinWindowBase::OnLButtonUp},
        {wm::kLButtonDown, &CSkinWindowBase::OnLButtonDown},
        {wm::kMouseMove, &CSkinWindowBase::OnMouseMove},
    };
    bool handled = false;
    for (const Route& route : kRoutes) {
        if (route.message != message) continue;
        // Each handler starts with handled true. A handler that clears it falls through to the
        // later stages instead of returning. For example, OnSize clears it, so a resize also
        // reaches the manager and the system.
        handled = true;
        const intptr_t result = (this->*route.handler)(wParam, lParam, handled);
        if (handled) return result;
        break;
    }
    handled = false;
    const intptr_t custom = HandleCustomMessage(message, wParam, lParam, handled);
    if (handled) return custom;
    intptr_t result = 0;
    if (pm_.MessageHandler(message, wParam, lParam, result)) return result;
    return CNativeWindow::HandleMessage(message, wParam, lParam);
}

intptr_t CSkinWindowBase::HandleCustomMessage(uint32_t, uintptr_t, intptr_t, bool& handled) {
    handled = false;
    return 0;
}

void CSkinWindowBase::OnFinalMessage(platform::WindowHandle) {
    pm_.RemovePreMessageFilter(this);
    pm_.RemoveNotifier(this);
}

intptr_t CSkinWindowBase::OnCreate(uintptr_t, intptr_t, bool&) {
    platform::SetWindowStyle(
        hwnd_, GetStyle() | platform::ws::kClipSiblings | platform::ws::kClipChildren);
    // The manager is initialised and linked to this window before the skin is built, because the
    // builder receives both this and &pm_.
    pm_.Init(hwnd_, GetWindowClassName());
    pm_.AddPreMessageFilter(this);
    pm_.SetWindowHost(this);
    pm_.SetTextRenderer(&ProcessTextRenderer());
    CSkinBuilder builder;
    std::unique_ptr<CControlUI> root;
    // A false result means the "ZIPRES" resource was missing. Creation still succeeds, but with no
    // controls, no notifier and no InitWindow call.
    if (!LoadSkin(builder, root)) return 0;
    if (!root) {
        // A skin that loads but yields no root control is fatal: an error box appears, then the
        // process exits with code 1.
        platform::ShowErrorBox(L"加载资源文件失败", L"SkinUI");
        std::exit(1);
    }
    pm_.AttachDialog(std::move(root));
    pm_.AddNotifier(this);
    // InitWindow runs last, so overrides can find the attached controls and already receive
    // notifications.
    InitWindow();
    return 0;
}

bool CSkinWindowBase::LoadSkin(CSkinBuilder& builder, std::unique_ptr<CControlUI>& root) {
    // The path is set only while it is empty: the module's folder, a separator, then this window's
    // skin folder. Later windows find it set and keep that value.
    if (GetResourcePath().empty()) {
        SetResourcePath(platform::FolderPart(platform::ModuleFileName()) +
                        std::wstring(1, platform::kPathSeparator) + GetSkinFolder());
    }
    switch (GetResourceType()) {
        case ResourceKind::ZipFile:
            SetResourceZipFile(GetZipFileName(), true);
            break;
        case ResourceKind::ZipResource: {
            // A missing archive leaves the window empty, without a word.
            const auto bytes = platform::FindModuleResource(
                GetResourceInstance(), platform::ResourceIdName(GetResourceID()), L"ZIPRES");
            if (bytes.empty()) return false;
            SetResourceZipMemory(bytes.data(), bytes.size());
            break;
        }
        default:
            break;
    }
    // For Resource, the skin file name is read as a decimal id. For example, "101" gives "xml"
    // resource 101, and text that is not a number gives 0. Other kinds pass the name itself.
    const SkinSource source =
        GetResourceType() == ResourceKind::Resource
            ? SkinSource::FromResource(
                  static_cast<unsigned>(std::wcstoul(GetSkinFile().c_str(), nullptr, 10)), L"xml")
            : SkinSource{GetSkinFile(), 0, {}};
    root = builder.Create(source, this, &pm_);
    return true;
}

void CSkinWindowBase::ApplyInitialSize(const CSize& size) {
    // This is ignored before the native window exists and for a zero or negative dimension, so the
    // window keeps its created size.
    if (hwnd_ && size.cx > 0 && size.cy > 0) platform::ResizeNativeWindow(hwnd_, size.cx, size.cy);
}

void CSkinWindowBase::ApplyOpacity(int) {
    // No skin of this installer makes its window translucent.
}

uint32_t CSkinWindowBase::GetStyle() const {
    return platform::GetWindowStyle(hwnd_) & ~platform::ws::kCaption;
}

}  // namespace SkinUI
