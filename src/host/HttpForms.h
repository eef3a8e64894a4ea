#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/HttpClient.h"

namespace ludo {

// The bodies of the two kinds of form a POST carries, encoded as browsers encode them.
class HttpForms {
 public:
  // application/x-www-form-urlencoded: unreserved bytes as they are, space as '+', everything else
  // as %XX of its UTF-8 bytes, fields joined by '&' in the given order.
  [[nodiscard]] static std::string UrlEncoded(const FormFields& fields);

  struct Multipart {
    std::string contentType;  // "multipart/form-data; boundary=..."
    std::string body;
  };
  // multipart/form-data: the fields, then the files, with a boundary drawn at random.
  [[nodiscard]] static Multipart MultipartBody(const FormFields& fields, const std::vector<FilePart>& files);
  // As above with the given boundary, so that the layout can be checked byte for byte.
  [[nodiscard]] static Multipart MultipartBody(const FormFields& fields, const std::vector<FilePart>& files,
                                               std::string_view boundary);
};

}  // namespace ludo
