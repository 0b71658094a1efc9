#pragma once
// The frame of every installer window: a skinned window with fixed skin
// settings, an optional drop shadow that the skin asks for, and Escape that
// does nothing.
#include <string>

#include "skinui/ShadowWindow.h"
#include "skinui/SkinWindowBase.h"

namespace SkinUI {

struct TSkinFrameSettings {
    ResourceKind resourceKind = ResourceKind::ZipResource;
    unsigned resourceId = 0;
    std::wstring skinFolder;
    std::wstring skinFile;
    std::wstring className;
};

// The settings of an installer window: the archive resource 147, no folder,
// the skin file, and the file name without ".xml" as class name.
TSkinFrameSettings InstallerFrameSettings(const std::wstring& skinFile);

class CSkinFrame : public CSkinWindowBase {
public:
    explicit CSkinFrame(TSkinFrameSettings settings) : settings_(std::move(settings)) {}

    intptr_t MessageHandler(uint32_t message, uintptr_t wParam, intptr_t lParam,
                            bool& handled) override;

protected:
    const wchar_t* GetWindowClassName() const override { return settings_.className.c_str(); }
    std::wstring GetSkinFolder() const override { return settings_.skinFolder; }
    std::wstring GetSkinFile() const override { return settings_.skinFile; }
    ResourceKind GetResourceType() const override { return settings_.resourceKind; }
    unsigned GetResourceID() const override { return settings_.resourceId; }
    // Takes the caption and the maximise box off the style and sets up the
    // shadow; windows that override it call it first.
    void InitWindow() override;
    intptr_t HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

private:
    TSkinFrameSettings settings_;
    CShadowWindow shadow_;
};

}  // namespace SkinUI
