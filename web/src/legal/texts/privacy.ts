import { LEGAL_CONTACT_EMAIL, LEGAL_EFFECTIVE_DATE, LEGAL_SITE_BASE } from '../model/constants';

export const PRIVACY_MD = `# Privacy Policy

Effective ${LEGAL_EFFECTIVE_DATE} · Contact: ${LEGAL_CONTACT_EMAIL}

This policy explains what happens to data when you use orvia (the "program"). In short:

- **Local first:** all your work data (chats, settings, knowledge, flows, logs) is stored on your machine.
- **No telemetry:** the default build sends no usage statistics, crash reports or analytics anywhere.
- **You choose every network flow:** data leaves your machine only through a feature that you configure and use.

## 1. Data that stays on your machine

Chats, session notes, the knowledge base, documents you add, flows, projects, settings, the learned user profile, logs and diagnostics are stored in the program's data folder on your machine. Secrets such as passwords and API keys are kept in your system's credential store and are never shown in the clear.

## 2. Data that can leave your machine, only when you use the feature

- **AI providers:** when you chat or run an agent, the prompt, the context you attach and tool results are sent to the AI provider you configured (or stay on your machine with a local model).
- **SAP systems:** requests go only to the systems you connect.
- **Web search:** search queries go to the search service you configured.
- **Update checks:** the program asks the release channel whether a newer version exists, sending its version and platform.
- **Optional account features:** where a build offers hosted sign-in and you sign in, your e-mail address, display name and an identity token are handled by the sign-in service.
- **Voluntary feedback and bug reports:** what you write, and the diagnostics you choose to include, after secrets, tokens and host names have been scrubbed. Bug reports are never sent by the program; you copy or download them yourself.

## 3. Legal bases under the GDPR

Where the GDPR applies, processing needed to provide a feature you use rests on the performance of a contract (Art. 6(1)(b)); feedback you send rests on your consent (Art. 6(1)(a)), which you may withdraw at any time; keeping the program secure rests on legitimate interests (Art. 6(1)(f)).

## 4. Retention

Local data stays until you delete it or remove the program's data folder. Feedback received by the makers is kept only as long as needed to handle it, and at most 24 months. Account data is deleted when you ask for the account to be closed.

## 5. Your rights

You have the right to access, correct, delete, restrict and port your data and to object to its processing, and the right to lodge a complaint with a supervisory authority. For data on your machine you exercise these rights yourself; for anything else write to ${LEGAL_CONTACT_EMAIL}.

## 6. Security reporting

Please report security issues privately to ${LEGAL_CONTACT_EMAIL} rather than in public, with enough detail to reproduce them.

## 7. Children

The program is a professional tool and is not directed at anyone under 16.

## 8. Changes

This policy may change; a changed text comes with a new effective date and is shown in the program and at ${LEGAL_SITE_BASE}.

## 9. Contact

Questions about privacy: ${LEGAL_CONTACT_EMAIL}.
`;
