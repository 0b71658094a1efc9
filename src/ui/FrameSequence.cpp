/*
 * Steps the sequence controls through their frames and names each frame's image. SetAttribute
 * fills the pattern, count, period and flags from markup. On each timer tick Next moves current_
 * and forward_ through 0..count-1, wrapping or turning back, and reports Stop when a run that does
 * not loop ends. FrameName formats the shown frame's image name with a small printf-like formatter
 * that fills one integer conversion. Rewind resets only the position, not the direction.
 */
#include "ui/FrameSequence.h"

#include <algorithm>
#include <string_view>

#include "skinui/ValueSyntax.h"

namespace ui {

namespace {

// Everything but the exact "false" turns a flag on.
bool FlagValue(const std::wstring& value) {
    // The comparison is case-sensitive: "False", "0" and "" all turn the flag on.
    return value != L"false";
}

// An integer conversion at text[0] ('%' already seen at text[-1]): its flags,
// width and letter. Returns its length, 0 when it is not one.
struct Conversion {
    bool left = false;
    bool zero = false;
    wchar_t sign = 0;  // '+' or ' ' for non-negative numbers
    size_t width = 0;
};

size_t ParseConversion(std::wstring_view text, Conversion& conversion) {
    size_t at = 0;
    for (; at < text.size(); ++at) {
        const wchar_t c = text[at];
        if (c == L'-') {
            conversion.left = true;
        } else if (c == L'0') {
            conversion.zero = true;
        } else if (c == L'+' || (c == L' ' && conversion.sign != L'+')) {
            conversion.sign = c;
        } else {
            break;
        }
    }
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
        // No frame name is wider than its limit: neither need the padding be.
        conversion.width = std::min<size_t>(conversion.width * 10 + (text[at] - L'0'), 10000);
    }
    // Returns the characters after '%': "05d" gives 3. Length modifiers are not accepted, so "ld"
    // gives 0.
    if (at < text.size() && (text[at] == L'd' || text[at] == L'i' || text[at] == L'u'))
        return at + 1;
    return 0;
}

std::wstring FormatNumber(int number, const Conversion& conversion) {
    // Negating as long long keeps INT_MIN from overflowing.
    std::wstring digits = std::to_wstring(number < 0 ? -static_cast<long long>(number) : number);
    std::wstring sign;
    if (number < 0) {
        sign = L"-";
    } else if (conversion.sign) {
        sign = std::wstring(1, conversion.sign);
    }
    const size_t length = sign.size() + digits.size();
    if (length >= conversion.width) return sign + digits;
    const size_t pad = conversion.width - length;
    // Left alignment wins over zero padding, as in printf.
    if (conversion.left) return sign + digits + std::wstring(pad, L' ');
    // Zeros go between the sign and the digits: -7 with "%04d" gives "-007". With "%3d", 7 takes
    // the branch below and gives "  7".
    if (conversion.zero) return sign + std::wstring(pad, L'0') + digits;
    return std::wstring(pad, L' ') + sign + digits;
}

}  // namespace

std::wstring FormatFrameName(const std::wstring& pattern, int number, size_t maxLength) {
    std::wstring name;
    bool numbered = false;
    // Stops reading the pattern once the name is full. The cut below trims a padded number that
    // went past the limit.
    for (size_t at = 0; at < pattern.size() && name.size() < maxLength; ++at) {
        // A '%' at the very end is copied as written.
        if (pattern[at] != L'%' || at + 1 == pattern.size()) {
            name += pattern[at];
            continue;
        }
        if (pattern[at + 1] == L'%') {
            name += L'%';
            ++at;
            continue;
        }
        Conversion conversion;
        const size_t length =
            numbered ? 0 : ParseConversion(std::wstring_view(pattern).substr(at + 1), conversion);
        if (length == 0) {
            // Only the '%' is added here; the letters after it are copied on the next turns, so
            // "%s" stays "%s".
            name += L'%';
            continue;
        }
        name += FormatNumber(number, conversion);
        numbered = true;
        // Together with the loop's ++at, this moves past the '%' and its conversion: "img%02d.png"
        // with 3 gives "img03.png".
        at += length;
    }
    if (name.size() > maxLength) name.resize(maxLength);
    return name;
}

bool CFrameSequence::SetAttribute(const std::wstring& name, const std::wstring& value) {
    using SkinUI::EqualsNoCase;
    if (name == L"sequencebkimage") {
        pattern_ = value;
    } else if (EqualsNoCase(name, L"sequencecount")) {
        // The count is stored unchecked; a count of 0 or less makes Next return Idle.
        count_ = SkinUI::ParseInt(value);
    } else if (EqualsNoCase(name, L"sequencespan")) {
        const int span = SkinUI::ParseInt(value);
        // A negative span is ignored and the old period stays.
        if (span >= 0) period_ = static_cast<uint32_t>(span);
    } else if (EqualsNoCase(name, L"sequenceloop")) {
        loop_ = FlagValue(value);
    } else if (EqualsNoCase(name, L"autostart")) {
        autoStart_ = FlagValue(value);
    } else if (EqualsNoCase(name, L"sequenceround")) {
        roundTrip_ = FlagValue(value);
    } else {
        return false;
    }
    return true;
}

// With count 3, round trip and loop, the frames go 0 1 2 1 0 1 2 1 0. Without round trip and
// without loop they go 0 1 2, then Stop with the position back at 0.
CFrameSequence::Step CFrameSequence::Next() {
    if (pattern_.empty() || count_ <= 0) return {};
    if (forward_ && current_ > count_ - 1) {
        if (roundTrip_) {
            forward_ = false;
            // Counting back from count - 2 keeps the last frame from being shown twice. With a
            // single frame this gives -1, which the next check handles.
            current_ = count_ - 2;
        } else {
            current_ = 0;
            if (!loop_) return {Step::Kind::Stop, 0};
        }
    }
    // At or before the first frame on the way back. With a single frame the
    // turn above lands before frame 0; turning here keeps every frame shown
    // within the series.
    if (!forward_ && current_ <= 0) {
        if (roundTrip_) forward_ = true;
        current_ = 0;
        if (!loop_) return {Step::Kind::Stop, 0};
    }
    const int frame = current_;
    current_ += forward_ ? 1 : -1;
    // The frame shown is the one before the step, so current_ always holds the next frame to show.
    return {Step::Kind::Show, frame};
}

std::wstring CFrameSequence::FrameName(int frame) const {
    // Names are cut to kMaxFrameName characters.
    return FormatFrameName(pattern_, frame, kMaxFrameName);
}

}  // namespace ui
