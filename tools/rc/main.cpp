// pelorix-rc: compiles the program's resource script into C++ tables for the native build.
//
// pelorix-rc [-I DIR]... [--constants HEADER]... -o OUT.cpp SCRIPT.rc
// Any fault is reported as FILE:LINE: message and leaves no output file behind.
#include "tools/rc/rc.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// Exit status 2 marks a bad command line; faults met while compiling or writing return 1.
int Usage()
{
    std::fprintf(stderr, "usage: pelorix-rc [-I DIR]... [--constants HEADER]... -o OUT.cpp SCRIPT.rc\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    rc::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that lacks its value matches none of the branches that need one and falls
        // through to Usage, as does a second script name.
        const bool hasValue = i + 1 < argc;
        if (arg == "-I" && hasValue)
            options.includeDirs.push_back(argv[++i]);
        else if (arg.rfind("-I", 0) == 0 && arg.size() > 2)
            options.includeDirs.push_back(arg.substr(2));
        else if (arg == "--constants" && hasValue)
            options.headers.push_back(argv[++i]);
        else if (arg == "-o" && hasValue)
            options.output = argv[++i];
        else if (arg[0] != '-' && options.script.empty())
            options.script = arg;
        else
            return Usage();
    }
    if (options.script.empty() || options.output.empty()) return Usage();
    try {
        rc::Constants constants;
        // Headers are read before the script, in command-line order, so the script's #define lines
        // can use their names and replace their values.
        for (const std::string &header : options.headers)
            rc::LoadHeaderConstants(header, constants);
        // Tokenize must finish before Parse, because it also adds the script's own #define values
        // to constants.
        const auto tokens = rc::Tokenize(options.script, options, constants);
        const std::string source = rc::Emit(rc::Parse(tokens, constants, options));
        // The text is complete before any file is opened, and it goes to a side file first, so a
        // failed write leaves an existing output untouched.
        const std::string partial = options.output + ".partial";
        {
            std::ofstream out(partial, std::ios::binary);
            out << source;
            // Flushing here brings out a failed open or a full disk while it can still be
            // reported. The enclosing block then closes the stream before the rename.
            if (!out.flush()) {
                std::fprintf(stderr, "pelorix-rc: cannot write %s\n", partial.c_str());
                std::remove(partial.c_str());
                return 1;
            }
        }
        if (std::rename(partial.c_str(), options.output.c_str()) != 0) {
            std::fprintf(stderr, "pelorix-rc: cannot write %s: %s\n", options.output.c_str(), std::strerror(errno));
            return 1;
        }
    } catch (const rc::CompileError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
