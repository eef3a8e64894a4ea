#pragma once

#include <string>

namespace ludo {

// The home screen's social buttons' addresses, as the server last sent them.
struct social_link {
  std::string facebook_url;
  std::string youtube_url;
  std::string instagram_url;
};

}  // namespace ludo
