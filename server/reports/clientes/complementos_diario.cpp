/*
 * Keeps one descriptor per month in abertos_, opened on that month's first Le and closed by the
 * destructor. A month whose file could not be opened is kept with its error, so later reads return
 * that error without trying again.
 */
#include "server/reports/clientes/complementos_diario.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/paths.h"
#include "foundation/suite/diario_contabil.h"
#include "server/reconciliation/complemento_lancamento.h"
#include "server/storage/folder_listing.h"
#include "server/storage/record_file_codes.h"

ComplementosDoDiario::~ComplementosDoDiario() {
    for (const auto& [mes, arquivo] : abertos_) {
        if (arquivo.fd >= 0) {
            ::close(arquivo.fd);
        }
    }
}

int ComplementosDoDiario::Le(uint16_t iMesAno, uint32_t offset, std::string& bytes) {
    bytes.clear();
    auto aberto = abertos_.find(iMesAno);
    if (aberto == abertos_.end()) {
        const std::string nome = NomeArquivoComplementos(iMesAno);
        Arquivo arquivo{-1, kErroArquivoNaoEncontrado};
        // An empty folder or no file name for the month leaves kErroArquivoNaoEncontrado.
        if (!pasta_.empty() && !nome.empty()) {
            const std::string caminho = ResolveCaixa(JuntaCaminho(pasta_, nome));
            arquivo.fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
            arquivo.erro = arquivo.fd < 0 ? CodigoDoErroComplemento(errno) : 0;
        }
        aberto = abertos_.emplace(iMesAno, arquivo).first;
    }
    if (aberto->second.fd < 0) {
        return aberto->second.erro;
    }
    const int rc = LeBytesComplemento(aberto->second.fd, offset, bytes);
    // Cut at the first zero byte: "ABC" followed by zeros becomes "ABC". The read's code is
    // returned either way.
    bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
    return rc;
}
