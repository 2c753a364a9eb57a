/*
 * Supplies the type record that GetType returns for these textures.
 */
#include "platform/render/PixelTexture.h"

#include "platform/render/AssetType.h"

namespace engine {

const TypeInfo& PixelTexture::StaticType() { return AssetTypeInfo<PixelTexture>("PixelTexture"); }

} // namespace engine
