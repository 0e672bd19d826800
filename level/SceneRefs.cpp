/*
 * Replaces a label's text with a copy, skipping null labels.
 */
#include "level/SceneRefs.h"

namespace kerbside::refs
{

void SetText(engine::ui::Text* label, std::string_view text)
{
    if (label)
        label->text.assign(text.data(), text.size());
}

} // namespace kerbside::refs
