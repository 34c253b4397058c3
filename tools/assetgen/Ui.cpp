#include "Ui.h"
namespace assetgen { void generateUi(const std::filesystem::path&, const std::filesystem::path&) {} }
