// The connectors area: the view that browses configured connectors.
export { ConnectorsView, type ConnectorsViewProps } from './ConnectorsView';
