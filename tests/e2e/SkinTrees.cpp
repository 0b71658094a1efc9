#include "SkinTrees.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/TestSupport.h"

namespace e2e {

std::string PageTree(int page) {
    return page == 0 ? "mainWnd.txt" : "mainWnd.page" + std::to_string(page) + ".txt";
}

Rect ControlRect(const std::string& tree, const std::string& name) {
    std::ifstream in(testing_support::ProgramFolder() / "skin-expected" / tree);
    if (!in) throw std::runtime_error("no skin tree " + tree);
    const std::string quoted = "\"" + name + "\"";
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(quoted);
        if (at == std::string::npos || line.find(" hidden") != std::string::npos) continue;
        std::istringstream fields(line.substr(at + quoted.size()));
        Rect rect;
        char comma = 0;
        fields >> rect.left >> comma >> rect.top >> comma >> rect.right >> comma >> rect.bottom;
        if (fields && rect.right > rect.left && rect.bottom > rect.top) return rect;
    }
    throw std::runtime_error("no visible control \"" + name + "\" in " + tree);
}

Point ControlCentre(const WindowPlace& window, const std::string& tree, const std::string& name) {
    const Rect rect = ControlRect(tree, name);
    return {window.x + (rect.left + rect.right) / 2, window.y + (rect.top + rect.bottom) / 2};
}

Point ControlCorner(const WindowPlace& window, const std::string& tree, const std::string& name) {
    const Rect rect = ControlRect(tree, name);
    return {window.x + rect.left + 8, window.y + rect.top + 6};
}

}  // namespace e2e
