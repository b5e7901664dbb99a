/*
 * Reads the TLS settings from the machine hive's network key. If the key cannot be opened, the
 * defaults come back: port 0 (TCP off) and every IPv4 address.
 */
#include "server/host/tls/tls_settings.h"

#include "foundation/registry.h"

namespace rivedu {

ConfiguracaoTls LeConfiguracaoTls() {
    ConfiguracaoTls configuracao;
    CRegistro reg;
    if (reg.AbreVozerovire(HKEY_LOCAL_MACHINE, kChaveRede) != ERROR_SUCCESS) {
        return configuracao;
    }
    configuracao.certificadoAc = reg.LeTextoPadrao("CertificadoAC", "", true);
    configuracao.certificado = reg.LeTextoPadrao("Certificado", "", true);
    configuracao.chave = reg.LeTextoPadrao("Chave", "", true);
    configuracao.endereco = reg.LeTextoPadrao("Endereco", configuracao.endereco);
    uint32_t porta = 0;
    // An unreadable value, or one above 65535, keeps port 0 instead of being truncated to 16 bits.
    if (reg.LeNumero("Porta", porta) == ERROR_SUCCESS && porta <= 65535) {
        configuracao.porta = static_cast<uint16_t>(porta);
    }
    return configuracao;
}

}  // namespace rivedu
