#include "engine/serialization/RecordFormat.h"

namespace engine::serialization::format
{
namespace
{
bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the sequence starting with this lead byte and the allowed range of its second byte,
// which is where overlong forms, surrogates and values past U+10FFFF are told apart.
bool LeadInfo(unsigned char lead, std::size_t& length, unsigned char& low, unsigned char& high)
{
    low = 0x80;
    high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    else
        return false;
    return true;
}
} // namespace

bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0;
        unsigned char high = 0;
        if (!LeadInfo(lead, length, low, high) || text.size() - i < length)
            return false;
        auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high)
            return false;
        for (std::size_t k = 2; k < length; ++k)
        {
            if (!IsContinuation(static_cast<unsigned char>(text[i + k])))
                return false;
        }
        i += length;
    }
    return true;
}

} // namespace engine::serialization::format
