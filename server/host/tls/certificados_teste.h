// Certificates of an office made for a test, in the test's temporary folder.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/test_support.h"
#include "server/host/tls/certificates.h"

namespace rivedu {

inline constexpr int64_t kDiaEmSegundos = 24 * 3600;

// Issues `nome`.crt and `nome`.key in `pasta`, signed by `ac` (ignored for a CA), valid from
// `inicio` to `fim` seconds from now. A certificate that cannot be made fails the running test.
ArquivosCertificado EmiteParaTeste(const PastaTemporaria& pasta, PapelCertificado papel,
                                   const std::string& nome, const ArquivosCertificado& ac,
                                   int64_t inicio = -300, int64_t fim = 10 * kDiaEmSegundos);

}  // namespace rivedu
