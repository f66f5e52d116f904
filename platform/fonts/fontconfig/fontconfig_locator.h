#pragma once

#include "platform/fonts/face_file.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <optional>
#include <string_view>

namespace platform::fonts {

// Finds installed faces with fontconfig, in the system's configuration.
class FontconfigLocator : public FaceLocator {
public:
    FontconfigLocator();

    std::optional<FaceFile> find(std::string_view family, int weight, bool italic) override;

private:
    struct DestroyConfig {
        void operator()(FcConfig* config) const { FcConfigDestroy(config); }
    };
    std::unique_ptr<FcConfig, DestroyConfig> m_config;
};

}  // namespace platform::fonts
