// The RPC connections' messages over a real Unix socket: what one end writes the other reads
// whole, however the bytes come, and the framing's limits hold.
#include "server/host/rpc/message_stream.h"

#include <capnp/message.h>
#include <capnp/schema.capnp.h>
#include <capnp/serialize.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "server/host/rpc/event_loop.h"
#include "server/host/rpc/unix_stream.h"

namespace rivedu {
namespace {

using namespace std::chrono_literals;

// A message whose root carries `texto`, in segments of at most `palavrasPorSegmento` words
// (0: Cap'n Proto's own growth).
kj::Own<capnp::MallocMessageBuilder> Mensagem(const std::string& texto, uint palavrasPorSegmento) {
    auto mensagem = palavrasPorSegmento == 0
                        ? kj::heap<capnp::MallocMessageBuilder>()
                        : kj::heap<capnp::MallocMessageBuilder>(
                              palavrasPorSegmento, capnp::AllocationStrategy::FIXED_SIZE);
    auto raiz = mensagem->initRoot<capnp::schema::Node>();
    raiz.setDisplayName(texto);
    if (palavrasPorSegmento != 0) {
        auto aninhados = raiz.initNestedNodes(12);
        for (uint i = 0; i < aninhados.size(); ++i) {
            aninhados[i].setName(std::to_string(i));
        }
    }
    return mensagem;
}

std::string Texto(capnp::MessageReader& mensagem) {
    return mensagem.getRoot<capnp::schema::Node>().getDisplayName();
}

// A reading end (a stream of messages over FluxoUnix) and the socket's other end, raw.
struct Leitor {
    Leitor() : laco(0us) {
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        outro = fds[0];
        fluxo = kj::heap<FluxoUnix>(laco, fds[1]);
        mensagens = kj::heap<FluxoDeMensagens>(*fluxo, *fluxo);
    }
    ~Leitor() {
        if (outro >= 0) {
            ::close(outro);
        }
    }
    void Escreve(kj::ArrayPtr<const kj::byte> bytes) const {
        ASSERT_EQ(::write(outro, bytes.begin(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void Fecha() {
        ::close(outro);
        outro = -1;
    }

    LacoDeEventos laco;
    int outro = -1;
    kj::Own<FluxoUnix> fluxo;
    // Used as the RPC layer uses it.
    kj::Own<capnp::MessageStream> mensagens;
};

TEST(FluxoDeMensagens, OQueUmLadoEscreveOOutroLeInteiroEEmOrdem) {
    LacoDeEventos laco(0us);
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    FluxoUnix a(laco, fds[0]);
    FluxoUnix b(laco, fds[1]);
    FluxoDeMensagens daEscrita(a, a);
    FluxoDeMensagens daLeitura(b, b);
    capnp::MessageStream& escrita = daEscrita;
    capnp::MessageStream& leitura = daLeitura;
    struct Caso {
        std::string texto;
        uint palavrasPorSegmento;
    };
    const std::vector<Caso> casos = {
        {"pequena", 0},
        {"em muitos segmentos", 4},
        {std::string(200 * 1024, 'g'), 0},  // larger than the reading buffer
        {"depois da grande", 0},
        {std::string(40 * 1024, 'm'), 0},  // larger than a gathered write
        {"última", 2},
    };
    // Each message is written once the one before it is, as the RPC layer writes them; the socket
    // fills before the end, so the reads below make room.
    std::vector<kj::Own<capnp::MallocMessageBuilder>> mensagens;
    kj::Promise<void> escritas = kj::READY_NOW;
    for (const auto& caso : casos) {
        mensagens.push_back(Mensagem(caso.texto, caso.palavrasPorSegmento));
        if (caso.palavrasPorSegmento != 0) {
            EXPECT_GT(mensagens.back()->getSegmentsForOutput().size(), 8u);
        }
        escritas =
            escritas.then([&escrita, &m = *mensagens.back()] { return escrita.writeMessage(m); });
    }
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto.substr(0, 20));
        auto lida = leitura.tryReadMessage().wait(laco.Espera());
        KJ_IF_MAYBE (m, lida) {
            EXPECT_EQ(Texto(**m), caso.texto);
        } else {
            ADD_FAILURE() << "fim do fluxo antes da mensagem";
        }
    }
    escritas.wait(laco.Espera());
}

TEST(FluxoDeMensagens, MensagemQueChegaEmPedacosEhLidaInteira) {
    auto mensagem = Mensagem("em pedaços", 3);
    const auto palavras = capnp::messageToFlatArray(*mensagem);
    const auto bytes = palavras.asBytes();
    for (const size_t corte :
         {size_t{1}, size_t{4}, size_t{8}, size_t{9}, size_t{20}, bytes.size() - 1}) {
        SCOPED_TRACE(corte);
        Leitor l;
        auto leitura = l.mensagens->tryReadMessage();
        l.Escreve(bytes.slice(0, corte));
        EXPECT_FALSE(leitura.poll(l.laco.Espera()));
        l.Escreve(bytes.slice(corte, bytes.size()));
        auto lida = leitura.wait(l.laco.Espera());
        KJ_IF_MAYBE (m, lida) {
            EXPECT_EQ(Texto(**m), "em pedaços");
        } else {
            ADD_FAILURE() << "fim do fluxo antes da mensagem";
        }
    }
}

TEST(FluxoDeMensagens, RecusaOQueOEnquadramentoNaoPermite) {
    const auto valida = capnp::messageToFlatArray(*Mensagem("válida", 0));
    struct Caso {
        const char* nome;
        std::vector<kj::byte> bytes;
        kj::Exception::Type erro;
    };
    // 512 segments; one segment of 17 words against a limit of 16; a message cut short.
    const std::vector<Caso> casos = {
        {"segmentos demais", {0xff, 0x01, 0, 0, 1, 0, 0, 0}, kj::Exception::Type::FAILED},
        {"maior que o limite", {0, 0, 0, 0, 17, 0, 0, 0}, kj::Exception::Type::FAILED},
        {"interrompida",
         std::vector<kj::byte>(valida.asBytes().begin(), valida.asBytes().begin() + 12),
         kj::Exception::Type::DISCONNECTED},
    };
    capnp::ReaderOptions opcoes;
    opcoes.traversalLimitInWords = 16;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Leitor l;
        l.Escreve(kj::arrayPtr(caso.bytes.data(), caso.bytes.size()));
        l.Fecha();
        auto leitura = l.mensagens->tryReadMessage(opcoes);
        KJ_IF_MAYBE (falha, kj::runCatchingExceptions([&] { leitura.wait(l.laco.Espera()); })) {
            EXPECT_EQ(falha->getType(), caso.erro);
        } else {
            ADD_FAILURE() << "aceitou a mensagem";
        }
    }

    Leitor vazio;
    vazio.Fecha();
    EXPECT_EQ(vazio.mensagens->tryReadMessage().wait(vazio.laco.Espera()), nullptr)
        << "o fim do fluxo entre mensagens é um fim limpo";
}

}  // namespace
}  // namespace rivedu
