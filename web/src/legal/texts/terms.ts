import { LEGAL_CONTACT_EMAIL, LEGAL_EFFECTIVE_DATE, LEGAL_SITE_BASE } from '../model/constants';

export const TERMS_MD = `# Terms of Use & Legal Disclaimer

Effective ${LEGAL_EFFECTIVE_DATE} · Contact: ${LEGAL_CONTACT_EMAIL}

These terms bind every person and every organisation that installs, runs or otherwise uses orvia (the "program"). By installing or using the program you accept these terms. If you use the program on behalf of an organisation, you accept them for that organisation and confirm that you may do so. If you do not accept them, do not install or use the program.

## 1. Independence from SAP SE

The program is an independent tool. It is not affiliated with, endorsed by, sponsored by or otherwise connected to SAP SE or any of its affiliates. SAP, ABAP, SAP S/4HANA and other SAP product names are trademarks or registered trademarks of SAP SE; they are used only to describe what the program can work with.

## 2. Your own SAP licence

The program connects to SAP systems that you or your organisation operate. It grants no right to use any SAP software. You are solely responsible for holding the licences that SAP SE or your provider requires for every system, user and interface the program reaches on your behalf, including indirect or digital access.

## 3. Provided as is

The program is provided "as is" and "as available", without warranty of any kind, express or implied, including the implied warranties of merchantability, fitness for a particular purpose, accuracy and non-infringement. No statement in the program, its documentation or its web site creates a warranty.

## 4. Assumption of risk and your responsibilities

You use the program entirely at your own risk. The program can read from and, where you allow it, change SAP systems, and it produces text, code and plans with the help of AI models that can be wrong, incomplete or unsafe. In particular you agree that:

- you review every change before it is applied, and you apply changes to production systems only through your organisation's own change and transport process;
- you act on AI-generated output only after checking it yourself;
- you choose the access mode, the connected systems and the credentials, and you keep backups of everything the program may change;
- you comply with your organisation's policies and with the law when you connect systems, providers and data sources.

## 5. Privacy

How the program handles data is described in the Privacy Policy that ships with it. In short: your work data stays on your machine, and data leaves it only through features that you configure and use.

## 6. Components of other parties

The program contains components of other parties, each under its own licence. Those licences, listed in the Third-Party Notices, govern those components; nothing in these terms limits the rights they grant you. Services of other parties that you connect (AI providers, search services, SAP systems) are governed by their own terms.

## 7. Optional account features

Signing in is optional. Where a build offers hosted sign-in, the account features are provided through a sign-in service of another party and may change or end at any time. You are responsible for the credentials of your account. The program works without an account.

## 8. Updates

The program may check for updates and install them when you choose to. An update may add, change or remove features. Updates are signed; the program installs only updates whose signature it can verify. These terms apply to every update unless it comes with other terms.

## 9. Limitation of liability

To the fullest extent the law allows, the makers of the program are not liable for any indirect, incidental, special, consequential or punitive damages, nor for any loss of data, profit, revenue, business or goodwill, nor for damage to or downtime of any system, arising out of or in connection with the program, even when advised of the possibility. Where liability cannot be excluded, it is limited to the amount you paid for the program, if any. Nothing in these terms limits liability for intent, gross negligence or anything else that the applicable law does not allow to be limited.

## 10. Indemnification

You agree to indemnify and hold harmless the makers of the program from claims of other parties, including SAP SE and your employer or clients, that arise from your use of the program, from changes you made to systems with it, or from your breach of these terms or of any licence.

## 11. No professional advice or support obligation

Nothing the program shows is legal, tax, accounting, security or other professional advice. The makers have no obligation to provide support, maintenance, corrections or updates, and may stop any of them at any time.

## 12. Export control and applicable law

You are responsible for complying with the export control and sanctions laws that apply to you and to the systems you connect. These terms are governed by the law of the maker's place of business, without regard to its conflict-of-laws rules; mandatory consumer protection law of your country of residence remains unaffected.

## 13. Changes to the terms

These terms may change. A changed text comes with a new effective date and is shown in the program and at ${LEGAL_SITE_BASE}. Continuing to use the program after a change means you accept the changed terms.

## 14. Severability and contact

If any provision of these terms is held invalid or unenforceable, the remaining provisions stay in force, and the invalid provision is replaced by a valid one that comes closest to its purpose. Questions about these terms: ${LEGAL_CONTACT_EMAIL}.
`;
