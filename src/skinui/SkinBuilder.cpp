/*
 * Builds a control tree from skin markup. Create loads the markup from a module resource, inline
 * text or a file. Given a paint manager, Run then applies the window-level Image, Font, Default
 * and MultiLanguage elements and the root Window's attributes. Build walks the children
 * recursively: it creates each control by class, attaches it to its parent, as a cover or as the
 * root, and applies the default attributes and then its own. Include elements run a fresh builder
 * one level deeper, and kMaxIncludeDepth caps the nesting.
 */
#include "skinui/SkinBuilder.h"

#include <algorithm>
#include <string>

#include "platform/ModuleResource.h"
#include "platform/Text.h"
#include "skinui/ControlFactory.h"
#include "skinui/PaintManager.h"
#include "skinui/Resources.h"

namespace SkinUI {
namespace {

// These elements describe the window's resources rather than controls; Build skips them because
// ApplyWindowElements has handled them.
bool IsWindowLevelElement(std::wstring_view name) {
    return EqualsNoCase(name, L"Image") || EqualsNoCase(name, L"Font") ||
           EqualsNoCase(name, L"Default") || EqualsNoCase(name, L"MultiLanguage");
}

std::wstring Attribute(const CMarkupElem& element, const wchar_t* name) {
    return element.GetAttributeValue(std::wstring_view(name));
}

bool HasAttribute(const CMarkupElem& element, const wchar_t* name) {
    // Presence is decided by the bool the buffered overload returns; the probe's contents are
    // never used.
    wchar_t probe[1];
    return element.GetAttributeValue(std::wstring_view(name), probe, 1);
}

void AddFont(const CMarkupElem& node, CPaintManager& manager) {
    // A font needs both an id and a name, and a negative id drops it.
    if (!HasAttribute(node, L"id") || !HasAttribute(node, L"name")) return;
    int id = ParseInt(Attribute(node, L"id"));
    if (id < 0) return;
    TFontInfo font;
    font.face = Attribute(node, L"name");
    // Without a size attribute, TFontInfo keeps its default size.
    if (HasAttribute(node, L"size")) font.size = ParseInt(Attribute(node, L"size"));
    font.bold = ParseBool(Attribute(node, L"bold"));
    font.underline = ParseBool(Attribute(node, L"underline"));
    font.italic = ParseBool(Attribute(node, L"italic"));
    manager.AddFont(id, font, ParseBool(Attribute(node, L"default")),
                    ParseBool(Attribute(node, L"shared")));
}

}  // namespace

bool CSkinBuilder::Load(const SkinSource& source) {
    source_ = source;
    // A nonzero resourceId selects the module resource, and source.text is ignored.
    if (source.resourceId != 0) {
        auto bytes = platform::FindModuleResource(GetResourceInstance(),
                                                  platform::ResourceIdName(source.resourceId),
                                                  source.resourceType);
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // The UTF-8 byte-order mark is stripped before conversion so it does not end up in the
        // parsed text.
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        return markup_.Load(platform::FromUtf8(text));
    }
    // Text that begins with "<" is the markup itself; anything else is taken as a file path.
    if (source.text.starts_with(L"<")) return markup_.Load(source.text);
    return markup_.LoadFromFile(source.text, 0);
}

void CSkinBuilder::ApplyWindowElements(const CMarkupElem& root, CPaintManager& manager) {
    for (CMarkupElem node = root.GetChild(); node.IsValid(); node = node.GetSibling()) {
        std::wstring_view name = node.GetName();
        if (EqualsNoCase(name, L"Image")) {
            manager.AddImage(Attribute(node, L"name"), Attribute(node, L"restype"),
                             ParseColor(Attribute(node, L"mask")),
                             ParseBool(Attribute(node, L"shared")));
        } else if (EqualsNoCase(name, L"Font")) {
            AddFont(node, manager);
        } else if (EqualsNoCase(name, L"Default")) {
            std::wstring className = Attribute(node, L"name");
            // A Default element without a class name is ignored.
            if (!className.empty()) {
                manager.AddDefaultAttributeList(className, Attribute(node, L"value"),
                                                ParseBool(Attribute(node, L"shared")));
            }
        } else if (EqualsNoCase(name, L"MultiLanguage")) {
            int id = ParseInt(Attribute(node, L"id"));
            // The id is parsed first but used only when the attribute is present and not negative.
            if (HasAttribute(node, L"id") && id >= 0) {
                manager.AddMultiLanguageString(id, Attribute(node, L"value"));
            }
        }
    }
}

std::unique_ptr<CControlUI> CSkinBuilder::CreateByClass(const std::wstring& className) {
    // Built-in controls come first, then plugins, then the callback; the first non-null result
    // wins, so the callback cannot replace a built-in class name.
    if (auto control = CreateBuiltinControl(className)) return control;
    if (auto control = CreatePluginControl(className)) return control;
    return callback_ ? callback_->CreateControl(className) : nullptr;
}

void CSkinBuilder::BuildInclude(const CMarkupElem& node, const Level& level,
                                CPaintManager* manager) {
    // Includes nested kMaxIncludeDepth deep are skipped, which also stops a source that includes
    // itself.
    if (includeDepth_ >= kMaxIncludeDepth) return;
    int count = HasAttribute(node, L"count") ? ParseInt(Attribute(node, L"count")) : 1;
    // count defaults to 1 and is capped at kMaxIncludeCount; zero or a negative value builds
    // nothing.
    count = std::min(count, kMaxIncludeCount);
    std::wstring included = Attribute(node, L"source");
    // The included source follows the outer builder's kind: under a resource, "source" is parsed
    // as a resource id of the same type; otherwise it is markup text or a path.
    SkinSource source = source_.resourceId != 0
                            ? SkinSource::FromResource(static_cast<unsigned>(ParseInt(included)),
                                                       source_.resourceType)
                            : SkinSource::FromText(included);
    for (int i = 0; i < count; ++i) {
        // A fresh builder for each copy loads and parses the source again and gets its own markup.
        CSkinBuilder builder;
        builder.includeDepth_ = includeDepth_ + 1;
        // With a parent, every copy adds its controls to it; at root level, copies run only until
        // one of them produces a root.
        if (level.parent) {
            builder.Create(source, callback_, manager, level.parent);
        } else if (!*level.root) {
            *level.root = builder.Create(source, callback_, manager);
        }
    }
}

CControlUI* CSkinBuilder::Build(const Level& level, const CMarkupElem& element,
                                CPaintManager* manager) {
    CControlUI* first = nullptr;
    for (CMarkupElem node = element.GetChild(); node.IsValid(); node = node.GetSibling()) {
        std::wstring className = node.GetName();
        if (IsWindowLevelElement(className)) continue;
        if (EqualsNoCase(className, L"Include")) {
            BuildInclude(node, level, manager);
            continue;
        }
        // Tree nodes belong to the tree view, which this toolkit does not have.
        if (EqualsNoCase(className, L"TreeNode")) continue;
        // At root level only the first control created becomes the root; later siblings are
        // skipped.
        if (!level.parent && *level.root) continue;
        std::unique_ptr<CControlUI> created = CreateByClass(className);
        if (!created) continue;
        CControlUI* control = created.get();
        // A child level that cannot be added stops only that level.
        if (node.HasChildren()) Build({control, nullptr}, node, manager);

        // The children are already built, so the control joins its parent complete.
        if (!level.parent) {
            *level.root = std::move(created);
        } else if (ParseBool(node.GetAttributeValue(std::wstring_view(L"cover")))) {
            // A true "cover" attribute hands the control to the parent as its cover instead of
            // adding it as a child.
            level.parent->SetCover(std::move(created));
        } else {
            auto* container =
                static_cast<IContainerUI*>(level.parent->GetInterface(kContainerInterface));
            // A parent that is not a container ends this level with null, even when earlier
            // siblings were added.
            if (!container) return nullptr;
            // When Add fails, the next sibling comes next, and this control gets no attributes.
            if (!container->Add(std::move(created))) continue;
        }

        // The manager is attached only while attributes are applied and detached again afterwards.
        // Defaults go first so that the node's own attributes override them.
        if (manager) {
            control->SetManager(manager, level.parent, false);
            if (const std::wstring* defaults = manager->GetDefaultAttributeList(className)) {
                control->ApplyAttributeList(*defaults);
            }
        }
        for (int i = 0; i < node.GetAttributeCount(); ++i) {
            control->SetAttribute(node.GetAttributeName(i), node.GetAttributeValue(i));
        }
        if (manager) control->SetManager(nullptr, level.parent, false);
        // The result is the first control that was actually placed.
        if (!first) first = control;
    }
    return first;
}

CControlUI* CSkinBuilder::Run(const SkinSource& source, ISkinBuilderCallback* callback,
                              CPaintManager* manager, const Level& level) {
    // The callback is stored before loading so that nested includes can pass it on.
    callback_ = callback;
    if (!Load(source)) return nullptr;
    CMarkupElem root = markup_.GetRoot();
    if (!root.IsValid()) return nullptr;
    if (manager) {
        ApplyWindowElements(root, *manager);
        // Window attributes are applied only when the root element is Window and the manager has a
        // window host.
        if (EqualsNoCase(root.GetName(), L"Window") && manager->GetWindowHost()) {
            for (int i = 0; i < root.GetAttributeCount(); ++i) {
                manager->SetWindowAttribute(root.GetAttributeName(i), root.GetAttributeValue(i));
            }
        }
    }
    return Build(level, root, manager);
}

std::unique_ptr<CControlUI> CSkinBuilder::Create(const SkinSource& source,
                                                 ISkinBuilderCallback* callback,
                                                 CPaintManager* manager) {
    std::unique_ptr<CControlUI> root;
    // At root level the built tree is returned through level.root, which owns it.
    Run(source, callback, manager, {nullptr, &root});
    return root;
}

CControlUI* CSkinBuilder::Create(const SkinSource& source, ISkinBuilderCallback* callback,
                                 CPaintManager* manager, CControlUI* parent) {
    // A null parent gives null without loading anything.
    if (!parent) return nullptr;
    return Run(source, callback, manager, {parent, nullptr});
}

}  // namespace SkinUI
