/*
 * Implements the resource tables and control registry of the per-window manager. Fonts, images and
 * default attribute lists are looked up first in the window's own tables, then in the process-wide
 * Shared() tables, so a window entry hides a shared one under the same key. AttachControlTree and
 * InitControls walk a tree through RegisterTree, giving each control the manager and filling the
 * name map and option groups. ForgetControl removes every such reference for one control, and the
 * destructor tears down the window binding, timers and trees in a fixed order.
 */
#include "skinui/PaintManager.h"

#include <algorithm>

#include "skinui/AccessibleContent.h"
#include "skinui/Control.h"
#include "skinui/ValueSyntax.h"

namespace SkinUI {
namespace {

// What windows declare "shared" lives as long as the process.
struct SharedResources {
    std::map<int, TFontInfo> fonts;
    // Shared images keep only the image, without the type and mask that window entries record.
    std::unordered_map<std::wstring, ImagePtr> images;
    std::unordered_map<std::wstring, std::wstring> defaultAttributes;
};

SharedResources& Shared() {
    // A function-local static is built on first use and lives until the process exits.
    static SharedResources shared;
    return shared;
}

// The walk is depth-first: the control, then its cover, then each container item. Because
// RegisterName keeps the first control of a name, the earlier control in this order wins a
// duplicate.
void RegisterTree(CPaintManager& manager, CControlUI* control, CControlUI* parent) {
    control->SetManager(&manager, parent, true);
    manager.RegisterName(control);
    if (CControlUI* cover = control->GetCover()) RegisterTree(manager, cover, control);
    if (auto* container = static_cast<IContainerUI*>(control->GetInterface(L"IContainer"))) {
        for (int i = 0; i < container->GetCount(); ++i)
            RegisterTree(manager, container->GetItemAt(i), control);
    }
}

}  // namespace

CPaintManager::CPaintManager() : accessible_(std::make_unique<CAccessibleContent>(*this)) {
    // This default face is used by GetFont for unknown ids until AddFont with isDefault replaces
    // the whole default font.
    defaultFont_.face = L"微软雅黑";
}

CPaintManager::~CPaintManager() {
    // What screen readers still hold of the window answers from now on that
    // it is gone.
    if (window_) platform::DisconnectAccessible(window_);
    for (const TimerRecord& record : timers_) {
        // Records marked killed have no native timer left to stop.
        if (!record.killed) platform::KillWindowTimer(window_, record.nativeId);
    }
    // Leaving the process-wide list means TranslateMessage stops finding this manager.
    std::erase(Managers(), this);
    // A tree that outlives its window must not reach back into it.
    if (root_) root_->SetManager(nullptr, nullptr, false);
    // Controls leave the manager as they go: nothing of it may be gone yet.
    delayedCleanup_.clear();
    // This destroys the tree that AttachDialog gave the manager, if any.
    ownedRoot_.reset();
}

void CPaintManager::AddFont(int id, const TFontInfo& font, bool isDefault, bool shared) {
    TFontInfo kept = font;
    // Sizes are held within 0 to kMaxExtent; for example, -4 becomes 0.
    kept.size = std::clamp(kept.size, 0, kMaxExtent);
    if (kept.face.size() > 31) kept.face.resize(31);  // LOGFONT holds 32 with the zero
    if (shared) {
        Shared().fonts[id] = kept;
    } else {
        fonts_[id] = kept;
    }
    // The default is a copy of the clamped font, so a later AddFont under the same id leaves it
    // unchanged.
    if (isDefault) defaultFont_ = kept;
}

const TFontInfo& CPaintManager::GetFont(int id) const {
    // A window font hides a shared font with the same id.
    if (auto found = fonts_.find(id); found != fonts_.end()) return found->second;
    if (auto found = Shared().fonts.find(id); found != Shared().fonts.end()) return found->second;
    return defaultFont_;
}

const TFontInfo& CPaintManager::GetDefaultFont() const {
    return defaultFont_;
}

bool CPaintManager::HasFont(int id) const {
    return fonts_.count(id) != 0 || Shared().fonts.count(id) != 0;
}

ITextMeasurer& CPaintManager::GetTextMeasurer() const {
    // Without a set measurer, the estimating measurer is used. The manager does not own the
    // measurer.
    return measurer_ ? *measurer_ : EstimatingTextMeasurer();
}

void CPaintManager::AddImage(const std::wstring& name, const std::wstring& type, uint32_t mask,
                             bool shared) {
    // The image is loaded even when the name is already cached. A failed load returns early and
    // leaves any cached entry in place.
    ImagePtr image = LoadImage(name, type, mask);
    if (!image) return;
    if (shared) {
        Shared().images[name] = image;
    } else {
        images_[name] = {type, mask, image};
    }
}

ImagePtr CPaintManager::GetImage(const std::wstring& name, const std::wstring& type,
                                 uint32_t mask) {
    // A cached entry is returned whatever type and mask are asked for, so the first load of a name
    // fixes both.
    if (auto found = images_.find(name); found != images_.end()) return found->second.image;
    if (auto found = Shared().images.find(name); found != Shared().images.end())
        return found->second;
    ImagePtr image = LoadImage(name, type, mask);
    // Failed loads are not cached, so a missing image is tried again on each call.
    if (image) images_[name] = {type, mask, image};
    return image;
}

void CPaintManager::AddDefaultAttributeList(const std::wstring& className, const std::wstring& list,
                                            bool shared) {
    (shared ? Shared().defaultAttributes : defaultAttributes_)[className] = list;
}

const std::wstring* CPaintManager::GetDefaultAttributeList(const std::wstring& className) const {
    if (auto found = defaultAttributes_.find(className); found != defaultAttributes_.end()) {
        return &found->second;
    }
    auto& shared = Shared().defaultAttributes;
    if (auto found = shared.find(className); found != shared.end()) return &found->second;
    return nullptr;
}

void CPaintManager::AddMultiLanguageString(int id, const std::wstring& text) {
    multiLanguage_[id] = text;
}

const std::wstring* CPaintManager::GetMultiLanguageString(int id) const {
    auto found = multiLanguage_.find(id);
    return found == multiLanguage_.end() ? nullptr : &found->second;
}

void CPaintManager::SetWindowAttribute(const std::wstring& name, const std::wstring& value) {
    // Known names are matched without case. Any other name is stored as a custom attribute under
    // its exact spelling.
    auto is = [&](const wchar_t* known) { return EqualsNoCase(name, known); };
    TWindowSettings& s = settings_;
    if (is(L"size")) {
        s.initSize = ParseSize(value);
        // The host is only told of the size while no tree is attached.
        if (host_ && !root_) host_->ApplyInitialSize(s.initSize);
    } else if (is(L"sizebox")) {
        s.sizeBox = ParseRect(value);
    } else if (is(L"caption")) {
        s.caption = ParseRect(value);
    } else if (is(L"roundcorner")) {
        s.roundCorner = ParseSize(value);
    } else if (is(L"mininfo")) {
        s.minInfo = ParseSize(value);
    } else if (is(L"maxinfo")) {
        s.maxInfo = ParseSize(value);
    } else if (is(L"showdirty")) {
        s.showDirty = ParseBool(value);
    } else if (is(L"noactivate")) {
        s.noActivate = ParseBool(value);
    } else if (is(L"opacity")) {
        // Values are held to 0 to 255; for example, 300 becomes 255 and -5 becomes 0.
        s.opacity = std::clamp(ParseInt(value), 0, 255);
        if (host_) host_->ApplyOpacity(s.opacity);
    } else if (is(L"layeredopacity")) {
        s.layeredOpacity = std::clamp(ParseInt(value), 0, 255);
    } else if (is(L"layeredimage")) {
        // Giving a layered image is what makes the window layered.
        s.layered = true;
        s.layeredImage = value;
    } else if (is(L"disabledfontcolor")) {
        s.disabledFontColor = ParseColor(value);
    } else if (is(L"defaultfontcolor")) {
        s.defaultFontColor = ParseColor(value);
    } else if (is(L"linkfontcolor")) {
        s.linkFontColor = ParseColor(value);
    } else if (is(L"linkhoverfontcolor")) {
        s.linkHoverFontColor = ParseColor(value);
    } else if (is(L"selectedcolor")) {
        s.selectedColor = ParseColor(value);
    } else {
        AddWindowCustomAttribute(name, value);
    }
}

void CPaintManager::AddWindowCustomAttribute(const std::wstring& name, const std::wstring& value) {
    customAttributes_[name] = value;
}

const std::wstring* CPaintManager::GetWindowCustomAttribute(const std::wstring& name) const {
    auto found = customAttributes_.find(name);
    return found == customAttributes_.end() ? nullptr : &found->second;
}

void CPaintManager::AttachControlTree(CControlUI* root) {
    // The same root is not detached, so re-attaching it just registers it again.
    if (root_ && root_ != root) root_->SetManager(nullptr, nullptr, false);
    // Names and groups are emptied first so that controls of an older tree cannot hold names that
    // the new tree's controls would otherwise take.
    names_.clear();
    optionGroups_.clear();
    focus_ = nullptr;
    keyboardStart_ = nullptr;
    root_ = root;
    if (root) RegisterTree(*this, root, nullptr);
    // Layout must run again before the next paint.
    updateNeeded_ = true;
}

void CPaintManager::InitControls(CControlUI* control, CControlUI* parent) {
    // The name map is not emptied here, so a name already taken keeps its older control.
    RegisterTree(*this, control, parent);
}

bool CPaintManager::RegisterName(CControlUI* control) {
    const std::wstring& name = control->GetName();
    if (name.empty()) return false;
    // emplace gives false for a duplicate name and leaves the existing entry in place.
    return names_.emplace(name, control).second;
}

CControlUI* CPaintManager::FindControl(const std::wstring& name) const {
    auto found = names_.find(name);
    return found == names_.end() ? nullptr : found->second;
}

void CPaintManager::ForgetControl(CControlUI* control) {
    if (focus_ == control) focus_ = nullptr;
    if (keyboardStart_ == control) keyboardStart_ = nullptr;
    if (hover_ == control) hover_ = nullptr;
    if (click_ == control) click_ = nullptr;
    if (root_ == control) root_ = nullptr;
    KillTimer(control);
    // Queued notifications from the control are dropped so they are never delivered from a gone
    // sender.
    std::erase_if(asyncQueue_, [control](const TNotifyMsg& msg) { return msg.sender == control; });
    // Entries are removed by value, which clears every name that maps to this control.
    std::erase_if(names_, [control](const auto& entry) { return entry.second == control; });
    // The control is removed from every group; groups left empty stay in the map.
    for (auto& [group, members] : optionGroups_) std::erase(members, control);
}

void CPaintManager::AddOptionGroup(const std::wstring& group, CControlUI* option) {
    auto& members = optionGroups_[group];
    // Duplicates are skipped, so initialising the same option twice lists it once.
    if (std::find(members.begin(), members.end(), option) == members.end())
        members.push_back(option);
}

const std::vector<CControlUI*>* CPaintManager::GetOptionGroup(const std::wstring& group) const {
    auto found = optionGroups_.find(group);
    return found == optionGroups_.end() ? nullptr : &found->second;
}

}  // namespace SkinUI
