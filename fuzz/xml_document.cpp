// lmcode's XML document: any file either reads or leaves the document empty;
// one that reads can be walked, saved and read again.
#include <filesystem>
#include <fstream>

#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_directory.h"
#include "lmcode/source/xml.h"

using ovl_fuzz::require;

namespace {

const std::filesystem::path& directory() { return ovl_fuzz::scratchDirectory("xml"); }

// Reads every value of the first children, as the settings reader does.
void walk(lm::XMLNode node, int depth)
{
    if (!node.isValid() || depth > 8) return;
    (void)node.getInnerString();
    (void)node.getInnerInt();
    (void)node.getInnerFloat();
    for (auto child = node.getHandle().first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) walk(lm::XMLNode(child), depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto input = directory() / "input.xml";
    const auto saved = directory() / "saved.xml";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    lm::XMLDocument document;
    if (!document.read(input.string())) {
        require(!document.getRootNode().isValid());
        return 0;
    }
    walk(document.getRootNode(), 0);
    require(document.write(saved.string()));
    lm::XMLDocument again;
    require(again.read(saved.string()));
    return 0;
}
