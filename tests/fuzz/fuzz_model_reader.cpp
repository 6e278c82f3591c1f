// libFuzzer target of the model file reader: any input is either refused
// with one of the reader's messages or read into a model; a model read once
// is written and read again to the very same text (the writer's output is
// always loadable and stable).
#include "modelfile.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Model m;
    try {
        m = read_model(in);
    } catch (const std::string& e) {
        if (e.rfind("Line ", 0) != 0)
            std::abort();
        return 0;
    }
    std::ostringstream first;
    write_model(first, m);
    std::istringstream again(first.str());
    Model m2;
    try {
        m2 = read_model(again);
    } catch (const std::string&) {
        std::abort(); // the writer produced a file its reader refuses
    }
    std::ostringstream second;
    write_model(second, m2);
    if (second.str() != first.str())
        std::abort();
    return 0;
}
