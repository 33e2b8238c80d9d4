// The kernelspec vexa --install-kernel writes: the program's path as a JSON string, whatever
// bytes it holds, or refused when JSON cannot hold it.

#include "interp/kernel_install.h"

#include <gtest/gtest.h>

#include <string>

namespace vexa {
namespace {

std::string spec_for(const std::string& program_json) {
  return "{\n  \"argv\": [\"/usr/bin/python3\", \"{resource_dir}/start_kernel.py\", \"--vexa\", " +
         program_json +
         ", \"-f\", \"{connection_file}\"],\n  \"display_name\": \"VEXA\",\n  \"language\": "
         "\"vexa\",\n  \"interrupt_mode\": \"signal\"\n}\n";
}

TEST(KernelInstall, TheProgramsPathIsOneJsonStringWithItsUtf8Kept) {
  struct Case {
    std::string program;
    std::string json;
  };
  const Case cases[] = {
      {"/usr/bin/vexa", "\"/usr/bin/vexa\""},
      {"/home/a \"b\"\\c/vexa", "\"/home/a \\\"b\\\"\\\\c/vexa\""},
      {"/tmp/t\tn\nd\x7f/vexa", "\"/tmp/t\\u0009n\\u000ad\\u007f/vexa\""},
      {"/home/jos\xc3\xa9/\xe2\x82\xac/\xf0\x9f\x8e\xb5/vexa",
       "\"/home/jos\xc3\xa9/\xe2\x82\xac/\xf0\x9f\x8e\xb5/vexa\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(kernel_json(c.program), spec_for(c.json));
  }
}

TEST(KernelInstall, APathThatIsNotUtf8IsRefused) {
  const std::string paths[] = {
      "/home/jos\xe9/vexa",       // Latin-1
      "/a\xc3",                   // a sequence cut short
      "/a\xc0\xaf/vexa",          // an overlong '/'
      "/a\xed\xa0\x80/vexa",      // a surrogate
      "/a\xf4\x90\x80\x80/vexa",  // past U+10FFFF
      "/a\x80/vexa",              // a continuation byte alone
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_THROW(kernel_json(path), InstallError);
  }
}

}  // namespace
}  // namespace vexa
