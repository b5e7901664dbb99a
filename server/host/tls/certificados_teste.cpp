/*
 * Fills a PedidoCertificado from the arguments and asks EmiteCertificado for `nome`.crt and
 * `nome`.key in the folder. A failure is recorded with EXPECT_TRUE, so the test goes on and still
 * receives the paths.
 */
#include "server/host/tls/certificados_teste.h"

#include <gtest/gtest.h>

namespace rivedu {

ArquivosCertificado EmiteParaTeste(const PastaTemporaria& pasta, PapelCertificado papel,
                                   const std::string& nome, const ArquivosCertificado& ac,
                                   int64_t inicio, int64_t fim) {
    PedidoCertificado pedido;
    pedido.papel = papel;
    pedido.nome = nome;
    pedido.inicioSegundos = inicio;
    pedido.fimSegundos = fim;
    const ArquivosCertificado destino{pasta.Em(nome + ".crt"), pasta.Em(nome + ".key")};
    std::string erro;
    EXPECT_TRUE(EmiteCertificado(pedido, ac, destino, &erro)) << nome << ": " << erro;
    return destino;
}

}  // namespace rivedu
