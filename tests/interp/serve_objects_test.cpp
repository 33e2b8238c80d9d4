// The machine interface's own pieces: the JSON it writes and the requests it reads.

#include <gtest/gtest.h>

#include <string>

#include "interp/serve_json.h"
#include "interp/serve_request.h"

namespace vexa {
namespace {

TEST(ServeJson, StringsKeepEveryByteAndStayAscii) {
  struct Case {
    std::string text;
    std::string json;
  };
  const Case cases[] = {
      {"", "\"\""},
      {"A=SINX", "\"A=SINX\""},
      {"\"\\", "\"\\\"\\\\\""},
      {std::string("\0\x1f\x7f", 3), "\"\\u0000\\u001f\\u007f\""},
      {"\xc3\xa9\xff", "\"\\u00c3\\u00a9\\u00ff\""},
      {"/ ~", "\"/ ~\""},
  };
  for (const Case& c : cases) EXPECT_EQ(json_string(c.text), c.json) << c.json;
}

TEST(ServeJson, NumbersAreTheShortestThatReadBackAndBase64IsRfc4648s) {
  EXPECT_EQ(json_number(-1.0), "-1");
  EXPECT_EQ(json_number(0.1), "0.1");
  EXPECT_EQ(json_number(1e300), "1e+300");
  EXPECT_EQ(json_number(-0.0), "-0");
  // RFC 4648's test vectors.
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xff\xfe", "//4="},
  };
  for (const auto& [bytes, text] : vectors) EXPECT_EQ(base64(bytes), text) << text;
}

TEST(ServeRequest, PictureRequestsAreReadAndAnythingElseIsSaidWhy) {
  struct Case {
    std::string line;
    std::string picture;
    std::string error;
  };
  const Case cases[] = {
      {"{\"picture\":\"png\"}", "png", ""},
      {" { \"picture\" : \"svg\" } ", "svg", ""},
      {"{\"pict\\u0075re\":\"p\\u006eg\"}", "png", ""},
      {"{\"picture\":\"svg\",\"picture\":\"png\"}", "png", ""},
      {"{\"picture\":\"PNG\"}", "", "request: no picture format PNG (png or svg)"},
      {"{\"picture\":\"p\\u00e9\"}", "", "request: no picture format p\x80 (png or svg)"},
      {"{}", "",
       "request: nothing asked for (a request is {\"picture\":\"png\"} or "
       "{\"picture\":\"svg\"})"},
      {"{\"picture\":\"png\"", "", "request: expected ',' or '}' at column 17"},
      {"{\"picture\" \"png\"}", "", "request: expected ':' at column 12"},
      {"{\"picture\":[\"png\"]}", "", "request: expected a string in double quotes at column 12"},
      {"{\"picture\":\"png\\x\"}", "", "request: expected a string in double quotes at column 12"},
      {"{\"picture\":\"png\\u00g0\"}", "",
       "request: expected a string in double quotes at column 12"},
      {"{\"pic\tture\":\"png\"}", "",
       "request: expected a field name in double quotes at column 2"},
      {"{\"picture\":\"png\"}}", "", "request: expected the end of the line at column 18"},
      {"{'picture':'png'}", "", "request: expected a field name in double quotes at column 2"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(is_request_line(c.line)) << c.line;
    const ServeRequest request = read_request(c.line);
    EXPECT_EQ(request.picture, c.picture) << c.line;
    EXPECT_EQ(request.error, c.error) << c.line;
  }
  for (const char* statement : {"A=SINX", "", "  ", "A={"})
    EXPECT_FALSE(is_request_line(statement));
}

}  // namespace
}  // namespace vexa
