#include "platform/IsalDeflater.h"

#include "platform/VectorState.h"

#include <cstddef>
#include <cstring>

#include <sys/mman.h>

#ifdef QUILLOR_HAVE_ISAL
#include <isa-l/igzip_lib.h>
#endif

namespace {

// CRC32C of a 32-bit value from zero, bit by bit: what the processor's
// crc32 instruction gives, without needing it.
uint32_t Crc32c(uint32_t value)
{
    uint32_t crc = 0;
    for (int bit = 0; bit < 32; ++bit) {
        const uint32_t low = (crc ^ (value >> bit)) & 1u;
        crc >>= 1;
        if (low)
            crc ^= 0x82F63B78u;
    }
    return crc;
}

#ifdef QUILLOR_HAVE_ISAL
// An older kernel knows no MAP_FIXED_NOREPLACE and takes the address as a
// hint, which the caller checks.
#ifdef MAP_FIXED_NOREPLACE
constexpr int kExactPlace = MAP_FIXED_NOREPLACE;
#else
constexpr int kExactPlace = 0;
#endif

// The CRC from zero is linear and one to one on 32-bit values, so the value
// with a given CRC is the sum (xor) of the preimages of the CRC's bits.
class TCrcInverse {
public:
    TCrcInverse()
    {
        uint32_t image[32];
        for (int i = 0; i < 32; ++i) {
            m_preimage[i] = 1u << i;
            image[i] = Crc32c(1u << i);
        }
        // Gauss-Jordan elimination on the images, the same steps on the
        // values they come from.
        for (int bit = 0; bit < 32; ++bit) {
            int pivot = bit;
            while (!(image[pivot] >> bit & 1u))
                ++pivot;
            std::swap(image[pivot], image[bit]);
            std::swap(m_preimage[pivot], m_preimage[bit]);
            for (int row = 0; row < 32; ++row) {
                if (row != bit && (image[row] >> bit & 1u)) {
                    image[row] ^= image[bit];
                    m_preimage[row] ^= m_preimage[bit];
                }
            }
        }
    }

    uint32_t ValueWithCrc(uint32_t crc) const
    {
        uint32_t value = 0;
        for (int bit = 0; bit < 32; ++bit) {
            if (crc >> bit & 1u)
                value ^= m_preimage[bit];
        }
        return value;
    }

private:
    uint32_t m_preimage[32];
};
#endif

} // namespace

struct TIsalDeflater::TPlaced {
    void* Memory = nullptr;
    size_t Size = 0;
    uint8_t* LevelBuffer = nullptr;
    size_t LevelBufferSize = 0;

    ~TPlaced()
    {
        if (Memory)
            munmap(Memory, Size);
    }
};

#ifdef QUILLOR_HAVE_ISAL
// The stream at the start of a mapping whose address has bits 16-47 hashing
// to the wanted low half, the level buffer after it; null when none could be
// mapped. Each wanted hash has 2^16 such addresses; one not in use is taken.
std::unique_ptr<TIsalDeflater::TPlaced> TIsalDeflater::Place(uint16_t addressHash)
{
    static const TCrcInverse inverse;
    const size_t streamSize = (sizeof(isal_zstream) + 4095) & ~size_t(4095);
    const size_t mappingSize = streamSize + ISAL_DEF_LVL1_DEFAULT;
    for (uint32_t high = 1; high <= 0xFFFFu; ++high) {
        const uint32_t bits = inverse.ValueWithCrc(high << 16 | addressHash);
        // Above the first 16 MiB and within the 47-bit user space.
        if (bits < 0x100u || bits > 0x7FFE0000u)
            continue;
        void* wanted = reinterpret_cast<void*>(uintptr_t(bits) << 16);
        void* memory =
            mmap(wanted, mappingSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | kExactPlace, -1, 0);
        if (memory == MAP_FAILED)
            continue;
        if (memory != wanted) {
            munmap(memory, mappingSize);
            continue;
        }
        auto placed = std::make_unique<TPlaced>();
        placed->Memory = memory;
        placed->Size = mappingSize;
        placed->LevelBuffer = static_cast<uint8_t*>(memory) + streamSize;
        placed->LevelBufferSize = ISAL_DEF_LVL1_DEFAULT;
        return placed;
    }
    return nullptr;
}
#endif

bool TIsalDeflater::Available()
{
#ifdef QUILLOR_HAVE_ISAL
    return true;
#else
    return false;
#endif
}

uint32_t TIsalDeflater::AddressHash(const void* address)
{
    return Crc32c(uint32_t(reinterpret_cast<uintptr_t>(address) >> 16));
}

TIsalDeflater::TIsalDeflater(uint16_t addressHash)
    : m_addressHash(addressHash)
{
}

TIsalDeflater::~TIsalDeflater() = default;

const void* TIsalDeflater::StreamAddress() const
{
    return m_placed ? m_placed->Memory : nullptr;
}

bool TIsalDeflater::Deflate(const uint8_t* input, size_t size, bool last, std::vector<uint8_t>& packed)
{
#ifdef QUILLOR_HAVE_ISAL
    if (size > size_t(UINT32_MAX / 2))
        return false;
    if (!m_placeTried) {
        m_placeTried = true;
        m_placed = Place(m_addressHash);
    }
    if (!m_placed)
        return false;

    const size_t bound = size + size / 8 + 1024;
    if (m_output.size() < bound)
        m_output.resize(bound);
    // The stateless set-up leaves some fields as they are, among them the
    // window size (hist_bits): every field the caller sets starts at zero,
    // the window at its full default, whatever an earlier call left there.
    // The internal state (80 KB, most of it history the stateless call
    // never reads before it writes) is the set-up's and the call's to reset.
    auto& stream = *static_cast<isal_zstream*>(m_placed->Memory);
    std::memset(&stream, 0, offsetof(isal_zstream, internal_state));
    isal_deflate_stateless_init(&stream);
    stream.hist_bits = 0;
    stream.level = 1;
    stream.level_buf = m_placed->LevelBuffer;
    stream.level_buf_size = uint32_t(m_placed->LevelBufferSize);
    stream.end_of_stream = last ? 1 : 0;
    stream.flush = last ? NO_FLUSH : FULL_FLUSH;
    stream.next_in = const_cast<uint8_t*>(input);
    stream.avail_in = uint32_t(size);
    stream.next_out = m_output.data();
    stream.avail_out = uint32_t(m_output.size());
    const int status = isal_deflate_stateless(&stream);
    ClearUpperVectorHalves();
    if (status != COMP_OK || stream.avail_in != 0)
        return false;
    packed.assign(m_output.data(), m_output.data() + stream.total_out);
    return true;
#else
    (void)input;
    (void)size;
    (void)last;
    (void)packed;
    return false;
#endif
}
