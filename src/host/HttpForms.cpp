/*
 * Builds POST bodies in memory, either as one string of percent-encoded pairs or as multipart
 * sections set apart by a boundary. The multipart call without a boundary draws one and passes it
 * to the call that takes one, so both give the same layout.
 */
#include "host/HttpForms.h"

#include <random>

namespace ludo {

namespace {

constexpr char HEX[] = "0123456789ABCDEF";

// Works on bytes, not characters, so a two-byte UTF-8 letter (C3 A9) becomes two escapes,
// "%C3%A9".
void AppendFormEncoded(std::string& out, std::string_view text) {
  for (char c : text) {
    // As a signed char, a byte above 0x7F could be negative, and the shift below would then index
    // outside HEX.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '*' ||
        byte == '-' || byte == '.' || byte == '_') {
      out += c;
    } else if (byte == ' ') {
      out += '+';
    } else {
      out += '%';
      out += HEX[byte >> 4];
      out += HEX[byte & 0x0F];
    }
  }
}

// A name inside a Content-Disposition quoted string; a quote or line break would end it early
// or start a header of its own, so they are percent-encoded as browsers do.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += "%22";
    else if (c == '\r') out += "%0D";
    else if (c == '\n') out += "%0A";
    else out += c;
  }
  return out + "\"";
}

std::string RandomBoundary() {
  std::random_device random;
  std::string boundary(24, '-');
  // 24 dashes and 24 digits make 48 characters, within the 70 that multipart allows.
  for (int i = 0; i < 24; ++i) boundary += HEX[random() % 16];
  return boundary;
}

}  // namespace

std::string HttpForms::UrlEncoded(const FormFields& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += '&';
    AppendFormEncoded(out, fields[i].name);
    out += '=';
    AppendFormEncoded(out, fields[i].value);
  }
  return out;
}

HttpForms::Multipart HttpForms::MultipartBody(const FormFields& fields, const std::vector<FilePart>& files) {
  return MultipartBody(fields, files, RandomBoundary());
}

HttpForms::Multipart HttpForms::MultipartBody(const FormFields& fields, const std::vector<FilePart>& files,
                                              std::string_view boundary) {
  Multipart form;
  form.contentType = "multipart/form-data; boundary=" + std::string(boundary);
  std::string& body = form.body;
  // Leaves the header line open, so that a file can still add its filename before the line break.
  const auto open = [&](std::string_view name) {
    body += "--";
    body += boundary;
    body += "\r\nContent-Disposition: form-data; name=" + Quoted(name);
  };
  for (const FormField& field : fields) {
    open(field.name);
    body += "\r\n\r\n" + field.value + "\r\n";
  }
  for (const FilePart& file : files) {
    open(file.name);
    body += "; filename=" + Quoted(file.fileName) + "\r\nContent-Type: ";
    body += file.contentType.empty() ? "application/octet-stream" : file.contentType;
    body += "\r\n\r\n";
    body.append(file.bytes.begin(), file.bytes.end());
    body += "\r\n";
  }
  // The two dashes after the boundary mark the end; without fields and files this line is the
  // whole body.
  body += "--";
  body += boundary;
  body += "--\r\n";
  return form;
}

}  // namespace ludo
