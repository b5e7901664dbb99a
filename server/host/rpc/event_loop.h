// The event loop of a thread that makes or serves RPC calls over FluxoUnix streams.
//
// A call's round trip wakes a sleeping thread on each side, and on a busy or virtual machine a
// wake-up costs more than the whole call's work. Before it goes to sleep, this loop keeps looking
// for events for a short while: a reply, or a client's next call, that arrives within that time is
// taken at once. While a stream of this loop waits for data, the look asks that stream's socket
// itself, so the data that ends the wait is taken by the same system call that finds it. Output
// gathered during the loop's events is sent before the loop asks the event port, without an event
// of its own.
//
// The look must not take the processor the other side needs: between two questions it yields the
// processor to any thread waiting for it, and its length follows what it finds. A look that finds
// its event after t lasts at most 2t the next time (never less than a few microseconds); a look
// that finds nothing is halved. Every few waits one look takes the full length again, so a loop
// whose peer became quick again notices it. A loop whose events come slowly therefore sleeps
// almost at once, and a waiting thread never spends more than about twice what it waits for.
#pragma once

#include <kj/async-unix.h>
#include <kj/async.h>

#include <chrono>
#include <vector>

namespace rivedu {

// The longest a client thread waiting for a reply, and a server connection thread after its last
// event, look for events before they sleep.
inline constexpr std::chrono::microseconds kEsperaAtivaCliente{100};
inline constexpr std::chrono::microseconds kEsperaAtivaServidor{100};

// A source of data the loop may ask without waiting while it looks.
class Sondavel {
  public:
    // Takes what has arrived, if anything, and queues its event; true when something came.
    virtual bool Sonda() = 0;

  protected:
    ~Sondavel() = default;
};

// Output gathered to be sent once the loop has nothing else to do.
class Descarregavel {
  public:
    virtual void DescarregaAgora() = 0;

  protected:
    ~Descarregavel() = default;
};

class LacoDeEventos {
  public:
    // `esperaAtiva`: the longest the loop looks before it sleeps; zero sleeps at once.
    explicit LacoDeEventos(std::chrono::microseconds esperaAtiva);

    kj::UnixEventPort& Porta() { return porta_; }
    kj::WaitScope& Espera() { return espera_; }
    kj::Timer& Relogio() { return porta_.getTimer(); }
    // Resolves `prazo` from now. The timer's clock moves only while the loop runs: after a client
    // thread's loop stood idle, Relogio().afterDelay() would count from when it last ran, and a
    // desktop's TLS handshake failed at once for want of time after 5 idle seconds.
    kj::Promise<void> Prazo(kj::Duration prazo);

    // While registered, `fonte` is asked during the look instead of the event port (which is still
    // asked now and then, and always when the look is over).
    void Sonde(Sondavel& fonte);
    void Dispensa(Sondavel& fonte);
    // While something waits for an event only the port announces (room to write in a full socket),
    // the look asks the port at every turn as well.
    void ConsultaAPortaSempre() { ++esperasDaPorta_; }
    void DeixaDeConsultarAPortaSempre() { --esperasDaPorta_; }
    // `saida` is told to send what it gathered once the loop has run every event it has, before it
    // asks the event port (looking, sleeping or polling); once for each time it asks.
    void DescarregaQuandoLivre(Descarregavel& saida) { descargas_.push_back(&saida); }
    // The same, after every output told so has sent what it gathered (what waits for the answers
    // of this turn to have gone out).
    void DepoisDeDescarregar(Descarregavel& tarefa) { depois_.push_back(&tarefa); }
    // Forgets `saida` in both lists.
    void EsqueceDescarga(Descarregavel& saida);

  private:
    class PortaComEsperaAtiva final : public kj::EventPort {
      public:
        PortaComEsperaAtiva(LacoDeEventos& dono, std::chrono::microseconds esperaAtiva)
            : dono_(dono), esperaAtiva_(esperaAtiva), janela_(esperaAtiva) {}
        bool wait() override;
        bool poll() override;
        void wake() const override { dono_.porta_.wake(); }

      private:
        bool SondaFontes();
        // Looks for at most `duracao`; true when an event came, `*achou` then tells after how
        // long and `*pronto` whether the port reported a wake from another thread.
        bool Olha(std::chrono::steady_clock::duration duracao,
                  std::chrono::steady_clock::duration* achou, bool* pronto);
        void Ajusta(bool achou, std::chrono::steady_clock::duration depois);

        LacoDeEventos& dono_;
        std::chrono::steady_clock::duration esperaAtiva_;
        std::chrono::steady_clock::duration janela_;
        unsigned esperasDesdeAJanelaInteira_ = 0;
        std::chrono::steady_clock::time_point proximaConsulta_;
    };

    kj::UnixEventPort porta_;
    void DescarregaPendentes();

    std::vector<Sondavel*> fontes_;
    std::vector<Descarregavel*> descargas_;
    std::vector<Descarregavel*> depois_;
    int esperasDaPorta_ = 0;
    PortaComEsperaAtiva ativa_;
    kj::EventLoop laco_;
    kj::WaitScope espera_;
};

}  // namespace rivedu
